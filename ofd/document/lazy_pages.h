// LazyPages: which pages of the package have been read. A page's part is
// read and parsed when the page is first asked for (OfdDocument::read_page);
// until then its record holds only its identifier and position. Reading
// goes on behind const access from several threads, hence the mutex.
#ifndef OFD_DOCUMENT_LAZY_PAGES_H_
#define OFD_DOCUMENT_LAZY_PAGES_H_

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ofd {

struct LazyPages {
  // Guards the two maps below while pages are read; shared by copies.
  std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
  // Pages whose part has not been read yet: page identifier to part.
  std::unordered_map<std::string, std::string> unread;
  // Pages read from their part that nothing has been given a way to change
  // since, by page identifier: a save copies their part without comparing
  // it with the record. A page leaves this map when it is handed out
  // changeable (the non-const read_page and page), removed or added; code
  // that changes a record in `document.pages.loaded_pages` by any other way
  // must take its page out. Each maps to the part it was read from: its
  // entry is the one `unread` had, moved over, so that it lies beside the
  // page's other records (a save looks them up together, page by page) and
  // reading a page allocates nothing here.
  std::unordered_map<std::string, std::string> parsed;
};

}  // namespace ofd

#endif  // OFD_DOCUMENT_LAZY_PAGES_H_
