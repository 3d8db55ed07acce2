// The page side of the desktop host. WebKit injects this script before any
// content of the page. It applies the runtime's edit batches to the DOM,
// delegates DOM events back to the runtime (deciding preventDefault and
// stopPropagation here, synchronously, from each listener's policy), reads
// chosen files on request.
// The page itself may run no script (its content security policy forbids
// it), so everything the page does happens in here.
(() => {
  'use strict';

  const SVG_NS = 'http://www.w3.org/2000/svg';
  const XLINK_NS = 'http://www.w3.org/1999/xlink';
  const XML_NS = 'http://www.w3.org/XML/1998/namespace';
  const MOUNT_ID = 'ui-mount';
  // Events that do not bubble: listened for on the element itself.
  const DIRECT = new Set(['focus', 'blur', 'mouseenter', 'mouseleave', 'scroll', 'load',
                          'pointerenter', 'pointerleave', 'error']);
  // Events whose `button` names the button that triggered them.
  const WITH_BUTTON = new Set(['mousedown', 'mouseup', 'click', 'dblclick', 'auxclick',
                               'contextmenu', 'pointerdown', 'pointerup']);
  const MAX_FILE_TOKENS = 16;
  // An element gaining this attribute is scrolled into view after the batch.
  const REVEAL = 'data-reveal';
  // Where chosen files' bytes are posted, followed by the read request's number.
  const FILE_UPLOAD = 'app://index/file/';

  const post = (message) => {
    window.webkit.messageHandlers.bridge.postMessage(JSON.stringify(message));
  };

  const nodes = new Map();            // runtime id -> DOM node
  const ids = new WeakMap();          // DOM node -> runtime id
  const handlers = new WeakMap();     // element -> Map(event -> policy)
  const delegated = new Set();        // event names listened for on document
  const direct = new WeakMap();       // element -> Map(event -> DOM listener)
  const fileTokens = new Map();       // token -> [File]
  let nextToken = 1;
  let lastFileInput = null;

  // ---- applying edits -------------------------------------------------

  const remember = (id, node) => {
    nodes.set(id, node);
    ids.set(node, id);
  };

  const forget = (root) => {
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
    for (let node = root; node; node = walker.nextNode()) {
      const id = ids.get(node);
      if (id !== undefined) {
        nodes.delete(id);
        ids.delete(node);
      }
    }
  };

  const setAttribute = (el, name, value) => {
    if (name.startsWith('xlink:')) {
      el.setAttributeNS(XLINK_NS, name, value);
    } else if (name.startsWith('xml:')) {
      el.setAttributeNS(XML_NS, name, value);
    } else {
      el.setAttribute(name, value);
    }
  };

  const removeAttribute = (el, name) => {
    if (name.startsWith('xlink:')) {
      el.removeAttributeNS(XLINK_NS, name.slice(6));
    } else if (name.startsWith('xml:')) {
      el.removeAttributeNS(XML_NS, name.slice(4));
    } else {
      el.removeAttribute(name);
    }
  };

  const listen = (el, event, policy) => {
    let map = handlers.get(el);
    if (!map) {
      map = new Map();
      handlers.set(el, map);
    }
    map.set(event, policy);
    if (DIRECT.has(event)) {
      let own = direct.get(el);
      if (!own) {
        own = new Map();
        direct.set(el, own);
      }
      if (!own.has(event)) {
        const fn = (e) => dispatchDirect(e, el);
        own.set(event, fn);
        el.addEventListener(event, fn, {passive: false});
      }
    } else if (!delegated.has(event)) {
      delegated.add(event);
      document.addEventListener(event, dispatchDelegated, {passive: false});
    }
  };

  const unlisten = (el, event) => {
    const map = handlers.get(el);
    if (map) map.delete(event);
    const own = direct.get(el);
    if (own && own.has(event)) {
      el.removeEventListener(event, own.get(event));
      own.delete(event);
    }
  };

  // `after` collects what is done once the batch is applied: the inserted
  // elements (autofocus) and the elements to scroll into view.
  const applyEdit = (edit, after) => {
    const op = edit[0];
    switch (op) {
      case 'create': {
        const [, id, tag, ns] = edit;
        remember(id, ns === 1 ? document.createElementNS(SVG_NS, tag) : document.createElement(tag));
        return;
      }
      case 'text':
        remember(edit[1], document.createTextNode(edit[2]));
        return;
      case 'insert': {
        const [, parentId, id, beforeId] = edit;
        const parent = nodes.get(parentId);
        const node = nodes.get(id);
        const before = beforeId === 0 ? null : nodes.get(beforeId);
        parent.insertBefore(node, before === undefined ? null : before);
        if (node.nodeType === Node.ELEMENT_NODE) after.inserted.push(node);
        return;
      }
      case 'remove': {
        const node = nodes.get(edit[1]);
        if (!node) return;
        if (node === lastFileInput || (lastFileInput && node.contains(lastFileInput))) {
          lastFileInput = null;
        }
        node.remove();
        forget(node);
        return;
      }
      case 'set_text':
        nodes.get(edit[1]).data = edit[2];
        return;
      case 'attr': {
        const el = nodes.get(edit[1]);
        setAttribute(el, edit[2], edit[3]);
        if (edit[2] === REVEAL) after.reveal.push(el);
        return;
      }
      case 'rm_attr':
        removeAttribute(nodes.get(edit[1]), edit[2]);
        return;
      case 'style':
        nodes.get(edit[1]).style.setProperty(edit[2], edit[3]);
        return;
      case 'rm_style':
        nodes.get(edit[1]).style.removeProperty(edit[2]);
        return;
      case 'prop': {
        const [, id, name, value] = edit;
        const el = nodes.get(id);
        // Writing an equal value would still move the caret to the end.
        if (el[name] !== value) el[name] = value;
        return;
      }
      case 'html':
        nodes.get(edit[1]).innerHTML = edit[2];
        return;
      case 'listen':
        listen(nodes.get(edit[1]), edit[2], edit[3]);
        return;
      case 'unlisten':
        unlisten(nodes.get(edit[1]), edit[2]);
        return;
      default:
        throw new Error('unknown edit ' + op);
    }
  };

  const autofocus = (inserted) => {
    for (let i = inserted.length - 1; i >= 0; --i) {
      const el = inserted[i];
      if (!el.isConnected) continue;
      const target = el.hasAttribute('autofocus') ? el : el.querySelector('[autofocus]');
      if (target) {
        target.focus();
        return;
      }
    }
  };

  const applyBatch = (batch) => {
    const after = {inserted: [], reveal: []};
    let failures = 0;
    for (const edit of batch.edits) {
      try {
        applyEdit(edit, after);
      } catch (err) {
        // One bad edit (an invalid attribute name, a dead node) must not
        // leave the rest of the batch unapplied.
        ++failures;
        console.error('edit failed', JSON.stringify(edit).slice(0, 200), String(err));
      }
    }
    autofocus(after.inserted);
    revealAtNextFrame(after.reveal);
    return failures;
  };

  // Scrolling an element into view needs the page laid out. Done at once, it
  // forces a layout of what the batch just inserted (half a second for a list
  // of 10,000 thumbnails), and the frame lays it out again; at the start of
  // the next frame it uses that frame's own layout. Every element asked for
  // before then is revealed, in the order asked: they may lie in different
  // scrolling areas (the current thumbnail and the page view's origin).
  let pendingReveals = [];
  const revealAtNextFrame = (elements) => {
    if (elements.length === 0) return;
    const first = pendingReveals.length === 0;
    pendingReveals.push(...elements);
    if (!first) return;
    requestAnimationFrame(() => {
      const targets = pendingReveals;
      pendingReveals = [];
      for (const target of targets) {
        if (target.isConnected) target.scrollIntoView({block: 'nearest', inline: 'nearest'});
      }
    });
  };

  // ---- events ---------------------------------------------------------

  const isEditable = (el) => {
    if (!el || el.nodeType !== Node.ELEMENT_NODE) return false;
    const tag = el.tagName.toLowerCase();
    return tag === 'input' || tag === 'textarea' || tag === 'select' || el.isContentEditable;
  };

  const triggerButton = (e) => {
    if (!WITH_BUTTON.has(e.type) || typeof e.button !== 'number') return -1;
    // DOM numbers the secondary button 2 and the middle one 1.
    if (e.button === 1) return 2;
    if (e.button === 2) return 1;
    return e.button;
  };

  const keepFiles = (files) => {
    const token = nextToken++;
    fileTokens.set(token, Array.from(files));
    while (fileTokens.size > MAX_FILE_TOKENS) {
      fileTokens.delete(fileTokens.keys().next().value);
    }
    return token;
  };

  // Where the scrolled element stands, for scroll events (the document's
  // scrolling element when the document itself scrolled).
  const scrollData = (e) => {
    let el = e.type === 'scroll' ? e.target : null;
    if (el && el.nodeType === Node.DOCUMENT_NODE) el = el.scrollingElement;
    if (!el || el.nodeType !== Node.ELEMENT_NODE) {
      return {scroll_top: 0, scroll_left: 0, scroll_height: 0, scroll_width: 0,
              client_height: 0, client_width: 0};
    }
    return {scroll_top: el.scrollTop, scroll_left: el.scrollLeft,
            scroll_height: el.scrollHeight, scroll_width: el.scrollWidth,
            client_height: el.clientHeight, client_width: el.clientWidth};
  };

  const eventData = (e) => {
    const t = e.target;
    const mouse = e instanceof MouseEvent;
    const wheel = typeof WheelEvent !== 'undefined' && e instanceof WheelEvent;
    let files = [];
    let token = 0;
    if ((e.type === 'change' || e.type === 'input') && t instanceof HTMLInputElement &&
        t.type === 'file' && t.files && t.files.length > 0) {
      files = Array.from(t.files, (f) => ({name: f.name, size: f.size, type: f.type}));
      token = keepFiles(t.files);
    }
    return {
      offset_x: mouse ? e.offsetX : 0,
      offset_y: mouse ? e.offsetY : 0,
      client_x: mouse ? e.clientX : 0,
      client_y: mouse ? e.clientY : 0,
      ctrl: !!e.ctrlKey,
      shift: !!e.shiftKey,
      alt: !!e.altKey,
      meta: !!e.metaKey,
      button: triggerButton(e),
      buttons: mouse ? e.buttons : 0,
      delta_x: wheel ? e.deltaX : 0,
      delta_y: wheel ? e.deltaY : 0,
      delta_z: wheel ? e.deltaZ : 0,
      delta_mode: wheel ? e.deltaMode : 0,
      key: typeof e.key === 'string' ? e.key : '',
      // Engines differ on the key that ends a composition: some flag it,
      // some only give it the keyCode 229.
      composing: !!(e.isComposing || e.keyCode === 229),
      editable: isEditable(t),
      value: t && typeof t.value === 'string' ? t.value : '',
      checked: !!(t && t.checked === true),
      files,
      files_token: token,
      ...scrollData(e),
    };
  };

  const matches = (m, e, el, facts) => {
    if (m.keys && m.keys.length > 0 && !m.keys.includes(facts.key)) return false;
    if (m.ctrl != null && m.ctrl !== facts.ctrl) return false;
    if (m.shift != null && m.shift !== facts.shift) return false;
    if (m.alt != null && m.alt !== facts.alt) return false;
    if (m.meta != null && m.meta !== facts.meta) return false;
    if (m.button != null && m.button !== facts.button) return false;
    if (m.buttons_any && (facts.buttons & m.buttons_any) === 0) return false;
    if (m.buttons_none && (facts.buttons & m.buttons_none) !== 0) return false;
    if (m.editable != null && m.editable !== facts.editable) return false;
    if (m.self != null && m.self !== (e.target === el)) return false;
    if (m.data_eq) {
      for (const [name, value] of Object.entries(m.data_eq)) {
        if (el.getAttribute('data-' + name) !== value) return false;
      }
    }
    if (m.data_ne) {
      for (const [name, value] of Object.entries(m.data_ne)) {
        if (el.getAttribute('data-' + name) === value) return false;
      }
    }
    return true;
  };

  const holds = (cond, e, el, facts) => {
    if (cond === true) return true;
    if (!Array.isArray(cond)) return false;
    return cond.some((m) => matches(m, e, el, facts));
  };

  const applyPolicy = (policy, e, el, facts) => {
    if (!policy) return false;
    if (holds(policy.prevent, e, el, facts)) e.preventDefault();
    if (holds(policy.stop, e, el, facts)) {
      e.stopPropagation();
      return true;
    }
    return false;
  };

  const nearestRuntimeNode = (node) => {
    for (let n = node; n; n = n.parentNode) {
      const id = ids.get(n);
      if (id !== undefined) return id;
    }
    return 0;
  };

  function dispatchDelegated(e) {
    const mount = nodes.get(0);
    const data = eventData(e);
    const listeners = [];
    for (let n = e.target; n && n !== mount; n = n.parentNode) {
      const map = handlers.get(n);
      if (!map || !map.has(e.type)) continue;
      listeners.push(ids.get(n));
      if (applyPolicy(map.get(e.type), e, n, data)) break;
    }
    if (listeners.length === 0) return;
    post({type: 'event', event: e.type, target: nearestRuntimeNode(e.target), listeners, data});
  }

  function dispatchDirect(e, el) {
    const map = handlers.get(el);
    if (!map || !map.has(e.type)) return;
    const data = eventData(e);
    applyPolicy(map.get(e.type), e, el, data);
    post({type: 'event', event: e.type, target: nearestRuntimeNode(e.target),
          listeners: [ids.get(el)], data});
  }

  // ---- files ----------------------------------------------------------

  const base64 = (buffer) => {
    const bytes = new Uint8Array(buffer);
    // The engine's own encoder, where it has one, is many times faster.
    if (typeof bytes.toBase64 === 'function') return bytes.toBase64();
    const chunk = 0x8000;
    let binary = '';
    for (let i = 0; i < bytes.length; i += chunk) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + chunk));
    }
    return btoa(binary);
  };

  // The bytes go to the host as the body of a request to the page's own
  // address, which the host answers itself: as Base64 inside a JSON message
  // they would be a third larger and copied and converted on both sides
  // (seconds and hundreds of MB for a large document). Where that request
  // fails, they go as text after all.
  const postFile = async (request, buffer) => {
    try {
      const response = await fetch(FILE_UPLOAD + request, {method: 'POST', body: buffer});
      if (response.ok) return;
    } catch (err) {
      // the text form below
    }
    post({type: 'file_data', request, ok: true, data: base64(buffer)});
  };

  const readFile = async (request) => {
    const files = fileTokens.get(request.token);
    const file = files ? files[request.index] : undefined;
    try {
      if (!file) throw new Error('no such chosen file');
      await postFile(request.request, await file.arrayBuffer());
    } catch (err) {
      post({type: 'file_data', request: request.request, ok: false, error: String(err)});
    }
    // Lets the same file be chosen again and still fire a change event.
    const input = nodes.get(request.node);
    if (input && input instanceof HTMLInputElement) input.value = '';
  };

  // ---- entry points ---------------------------------------------------

  // Called by the host with one message object. Returns the number of edits
  // that failed for a batch, 0 otherwise.
  const receive = (message) => {
    if (message.type === 'batch') return applyBatch(message);
    if (message.type === 'read_file') {
      readFile(message);
      return 0;
    }
    throw new Error('unknown message ' + message.type);
  };

  // What the file chooser should offer: the accept list and multiplicity of
  // the file input that asked for it (its click passes here first).
  const chooser = () => JSON.stringify(lastFileInput
      ? {accept: lastFileInput.accept || '', multiple: !!lastFileInput.multiple}
      : {accept: '', multiple: false});

  document.addEventListener('click', (e) => {
    const t = e.target;
    if (t instanceof HTMLInputElement && t.type === 'file') lastFileInput = t;
  }, true);

  Object.defineProperty(window, '__uiBridge', {
    value: Object.freeze({receive, chooser}),
    writable: false,
    configurable: false,
  });

  const start = () => {
    remember(0, document.getElementById(MOUNT_ID));
    post({type: 'ready'});
  };
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', start, {once: true});
  } else {
    start();
  }
})();
