/*
 * Checks the protocol's JSON forms mainly by writing values out, reading them back and comparing
 * the two. Conditions take the same round trip before they are evaluated, so a field lost on the
 * way can show up as a wrong verdict. Malformed input goes straight to the parsers, which must
 * answer with an empty optional. The tests build their own values and share no state, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ui/internal/base64.h"
#include "ui/protocol/edit.h"
#include "ui/protocol/json.h"
#include "ui/protocol/messages.h"
#include "ui/protocol/policy.h"

namespace ui {
namespace {

TEST(Protocol, EveryEditSurvivesItsJsonForm) {
  // This match mixes a button mask, a modifier and a data attribute, so the listen edit below
  // carries a nested condition through JSON as well as the plain true of always().
  Match drag;
  drag.buttons_any = kHeldPrimary;
  drag.shift = true;
  drag.data_eq = {{"busy", "1"}};
  std::vector<Edit> edits = {
      Edit::create(3, "path", Namespace::kSvg),
      Edit::text(4, "<b>&amp;"),
      Edit::insert(3, 4, 9),
      Edit::remove(4),
      Edit::set_text(4, "x"),
      Edit::attr(3, "d", "M0 0"),
      Edit::remove_attr(3, "d"),
      Edit::style(3, "width", "1px"),
      Edit::remove_style(3, "width"),
      Edit::set_prop(3, "value", std::string("typed")),
      Edit::set_prop(3, "checked", true),
      Edit::html(3, "<svg/>"),
      Edit::listen(3, "mousedown", {Condition::when(drag), Condition::always()}),
      Edit::unlisten(3, "mousedown"),
  };
  EditBatch batch{.seq = 7, .edits = edits};
  auto j = nlohmann::json::parse(serialise_batch(batch));
  EXPECT_EQ(j["type"], "batch");
  EXPECT_EQ(j["seq"], 7);
  // The sizes must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(j["edits"].size(), edits.size());
  for (size_t i = 0; i < edits.size(); ++i) {
    auto back = edit_from_json(j["edits"][i]);
    ASSERT_TRUE(back) << j["edits"][i].dump();
    EXPECT_EQ(*back, edits[i]) << describe_edit(edits[i]);
  }
  // A round trip alone would still pass if writer and reader changed together, so two literal
  // forms are pinned: kSvg is written as 1, and the always() stop of the listen edit at index 12
  // is written as a bare true.
  EXPECT_EQ(j["edits"][0], nlohmann::json::parse(R"(["create",3,"path",1])"));
  EXPECT_EQ(j["edits"][12][3]["stop"], true);
}

TEST(Protocol, TextsAreEscapedAndAlwaysValidJson) {
  struct Case {
    std::string in, json, back;
  };
  // The json text is what the escaper must write for in, and back is what a parser then reads.
  // Invalid UTF-8 is replaced byte by byte: \xff and the unfinished \xc3 give one U+FFFD each, and
  // the three bytes of an encoded surrogate give three. Valid Chinese text and the slash in
  // </script> stay unescaped.
  std::vector<Case> cases = {
      {"plain", "\"plain\"", "plain"},
      {"q\"b\\", "\"q\\\"b\\\\\"", "q\"b\\"},
      {"a\nb\t\x01", "\"a\\nb\\t\\u0001\"", "a\nb\t\x01"},
      {"中文</script>", "\"中文</script>\"", "中文</script>"},
      {"bad\xff\xc3", "\"bad\xEF\xBF\xBD\xEF\xBF\xBD\"", "bad\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xed\xa0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    std::string out;
    append_json_string(out, c.in);
    EXPECT_EQ(out, c.json);
    EditBatch batch;
    batch.edits.push_back(Edit::text(1, c.in));
    // Exceptions are off so that invalid JSON fails the assertion with its case text instead of
    // throwing out of the test.
    auto j = nlohmann::json::parse(serialise_batch(batch), nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << c.json;
    EXPECT_EQ(j["edits"][0][2], c.back);
  }
}

TEST(Protocol, MalformedEditsAreRejected) {
  // The texts are valid JSON with the wrong shape: an unknown operation, a namespace number of 2,
  // a missing attribute value, a numeric property value, a policy without prevent and stop, a
  // negative id, and an object in place of an array.
  for (const char* text : {R"(["bogus",1])", R"(["create",1,"div",2])", R"(["attr",1,"a"])",
                           R"(["prop",1,"value",3])", R"(["listen",1,"click",{}])",
                           R"(["remove",-1])", R"({})"}) {
    EXPECT_FALSE(edit_from_json(nlohmann::json::parse(text))) << text;
  }
}

TEST(Protocol, ConditionsEvaluateLikeThePageScript) {
  Match busy;
  busy.data_eq = {{"busy", "1"}};
  Match idle_mode;
  idle_mode.data_ne = {{"mode", "11"}};
  Match ctrl_s;
  ctrl_s.keys = {"s"};
  ctrl_s.ctrl = true;
  Match middle;
  middle.buttons_any = kHeldMiddle;
  Match no_primary;
  no_primary.buttons_none = kHeldPrimary;
  auto with_busy = [](std::string busy_value) {
    PolicyFacts f;
    // The value is captured by copy because the callback is called long after this lambda's
    // argument is gone.
    f.data = [busy_value](const std::string& name) -> std::optional<std::string> {
      if (name == "busy") return busy_value;
      return std::nullopt;
    };
    return f;
  };
  auto key = [](std::string k, bool ctrl, bool shift) {
    PolicyFacts f;
    f.key = std::move(k);
    f.ctrl = ctrl;
    f.shift = shift;
    return f;
  };
  auto held = [](int buttons) {
    PolicyFacts f;
    f.buttons = buttons;
    return f;
  };
  struct Case {
    Match match;
    PolicyFacts facts;
    bool expected;
  };
  // The default PolicyFacts has an empty data callback, so evaluation must treat data-busy as
  // absent rather than call it. Ctrl+Shift+S fails because the key text is "S", not "s"; the match
  // leaves shift untested. With middle and primary held, buttons is 4 | 1 = 5 and 5 & 4 is
  // nonzero, so the extra button does no harm to buttons_any.
  std::vector<Case> cases = {
      {busy, with_busy("1"), true},
      {busy, with_busy("0"), false},
      {busy, PolicyFacts{}, false},
      {idle_mode, with_busy("1"), true},  // data-mode absent
      {ctrl_s, key("s", true, false), true},
      {ctrl_s, key("S", true, true), false},
      {ctrl_s, key("s", false, false), false},
      {middle, held(kHeldMiddle | kHeldPrimary), true},
      {middle, held(kHeldPrimary), false},
      {no_primary, held(0), true},
      {no_primary, held(kHeldPrimary), false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    auto cond = condition_from_json(condition_to_json(Condition::when(cases[i].match)));
    ASSERT_TRUE(cond);
    EXPECT_EQ(evaluate(*cond, cases[i].facts), cases[i].expected) << "case " << i;
  }
  EXPECT_TRUE(evaluate(Condition::always(), {}));
  EXPECT_FALSE(evaluate(Condition::never(), {}));
  // Both constants must take the short boolean form, not the equivalent [{}] and [].
  EXPECT_EQ(condition_to_json(Condition::always()), true);
  EXPECT_EQ(condition_to_json(Condition::never()), false);
}

TEST(Protocol, PageMessagesParse) {
  EventMessage ev;
  ev.event = "mousedown";
  ev.target = 12;
  ev.listeners = {12, 5};
  ev.data.offset_x = 3.5;
  ev.data.button = kButtonSecondary;
  ev.data.buttons = kHeldSecondary;
  ev.data.key = "Escape";
  ev.data.composing = true;
  ev.data.files = {{"a.ofd", 10, ""}};
  ev.data.files_token = 2;
  ev.data.scroll_top = 1234.5;
  ev.data.scroll_left = 7;
  ev.data.scroll_height = 210000;
  ev.data.scroll_width = 240;
  ev.data.client_height = 800;
  ev.data.client_width = 236;
  auto parsed = parse_page_message(serialise_event_message(ev));
  ASSERT_TRUE(parsed && std::holds_alternative<EventMessage>(*parsed));
  const auto& back = std::get<EventMessage>(*parsed);
  EXPECT_EQ(back.listeners, ev.listeners);
  EXPECT_EQ(back.data, ev.data);

  // A page that does not report composition or scroll positions reads as
  // not composing and not scrolled; a mistyped one is refused.
  auto without = nlohmann::json::parse(serialise_event_message(ev));
  for (const char* name : {"composing", "scroll_top", "scroll_left", "scroll_height",
                           "scroll_width", "client_height", "client_width"}) {
    without["data"].erase(name);
  }
  auto older = parse_page_message(without.dump());
  ASSERT_TRUE(older && std::holds_alternative<EventMessage>(*older));
  // The expected value starts as a full copy, so the comparison also shows that dropping the
  // optional fields leaves the others untouched.
  EventData plain = ev.data;
  plain.composing = false;
  plain.scroll_top = plain.scroll_left = plain.scroll_height = plain.scroll_width = 0;
  plain.client_height = plain.client_width = 0;
  EXPECT_EQ(std::get<EventMessage>(*older).data, plain);
  for (const char* name : {"composing", "scroll_top", "client_height"}) {
    auto mistyped = nlohmann::json::parse(serialise_event_message(ev));
    // Optional covers absence only: "12" looks like a number but is a JSON string, and it is no
    // boolean either.
    mistyped["data"][name] = "12";
    EXPECT_FALSE(parse_page_message(mistyped.dump())) << name;
  }

  // The explicit length of 6 keeps the leading NUL, at which a plain literal would end. The space
  // after \xff ends the hex escape.
  std::string bytes("\x00\x01\xff PK", 6);
  // nlohmann::json sorts object keys, so this text starts with "data" and takes the ordinary way
  // through the parser, not the shortcut.
  auto file = parse_page_message(serialise_file_data({4, true, bytes, ""}));
  ASSERT_TRUE(file && std::holds_alternative<FileDataMessage>(*file));
  EXPECT_EQ(std::get<FileDataMessage>(*file).data, bytes);

  EXPECT_TRUE(parse_page_message(R"({"type":"ready"})"));
  for (const char* bad : {"", "[]", "{", R"({"type":"nope"})",
                          R"({"type":"event","event":"click","target":1,"listeners":[1]})",
                          R"({"type":"file_data","request":1,"ok":true,"data":"a"})"}) {
    EXPECT_FALSE(parse_page_message(bad)) << bad;
  }
}

// The bridge's own form of a chosen file's bytes is read without taking the
// long text through the JSON parser; every form reads as the JSON says.
TEST(Protocol, FileDataInTheBridgesFormReadsLikeAnyOther) {
  struct Case {
    std::string text;
    bool parses;
    std::string data;
  } cases[] = {
      {R"({"type":"file_data","request":7,"ok":true,"data":"YWJj"})", true, "abc"},
      {R"({"type":"file_data","request":7,"ok":true,"data":""})", true, ""},
      {R"({"data":"YWJj","ok":true,"request":7,"type":"file_data"})", true, "abc"},
      // JSON escapes are not Base64: the ordinary way reads them.
      {R"({"type":"file_data","request":7,"ok":true,"data":"YW\u004Aj"})", true, "abc"},
      {R"({"type":"file_data","request":7,"ok":true,"data":"YWJ"})", false, ""},
      {R"({"type":"file_data","request":7,"ok":true,"data":"YW"Jj"})", false, ""},
      {R"({"type":"file_data","request":-1,"ok":true,"data":"YWJj"})", false, ""},
      {R"({"type":"file_data","request":7,"ok":true,"extra":1,"data":"YWJj"})", true, "abc"},
      {R"({"type":"file_data","request":7,"ok":false,"error":"gone","data":"x"})", true, ""},
  };
  // The empty data text is still cut out directly. A different key order, an escape or an extra
  // member falls back to the full parser and still parses. The stray quote in YW"Jj fails as
  // Base64 first and then as JSON. With ok false, the data "x" is never decoded, so bytes stay
  // empty although "x" is not valid Base64.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = parse_page_message(c.text);
    ASSERT_EQ(parsed.has_value(), c.parses);
    // A refused case has no message to compare, so its data entry is unused.
    if (!parsed) continue;
    const auto* file = std::get_if<FileDataMessage>(&*parsed);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->request, 7u);
    EXPECT_EQ(file->data, c.data);
  }
}

TEST(Protocol, Base64RoundTripsAndRejectsGarbage) {
  std::string all_bytes;
  // 7 is odd, so each run of 256 steps yields every byte value once. The length 769 is 3 * 256 +
  // 1, which leaves one byte over and so needs padding at the end.
  for (int i = 0; i < 256 * 3 + 1; ++i) all_bytes += static_cast<char>(i * 7);
  for (const std::string& s : std::vector<std::string>{"", "a", "ab", "abc", "abcd",
                                                       std::string("\0\xfe\xff", 3), all_bytes}) {
    auto back = internal::base64_decode(internal::base64_encode(s));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
  }
  EXPECT_EQ(internal::base64_encode("ab"), "YWI=");
  // These cover missing padding, padding at the start or inside a group, a foreign character, too
  // few digits for one byte, text after a padded group, and a line break.
  for (const char* bad : {"YWI", "Y=I=", "YW!=", "=AAA", "AA=A", "A===", "====", "YW=AYWI=", "YWI\nYWI="}) {
    EXPECT_FALSE(internal::base64_decode(bad)) << bad;
  }
}

}  // namespace
}  // namespace ui
