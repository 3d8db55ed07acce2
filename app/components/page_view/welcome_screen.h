// WelcomeScreen: what the page view shows while no document is open: a
// title, a subtitle, why the last file could not be opened (the UI state's
// load error, while there is one), a button that opens an .ofd file and a
// contact line with the product's web address. The chosen file's bytes go
// to `on_file`.
#ifndef APP_COMPONENTS_PAGE_VIEW_WELCOME_SCREEN_H_
#define APP_COMPONENTS_PAGE_VIEW_WELCOME_SCREEN_H_

#include <functional>
#include <string>
#include <string_view>

#include "ui/callback.h"
#include "ui/event.h"
#include "ui/node.h"

namespace app {

// The maker's web site behind the welcome link, and the address it shows.
inline constexpr const char* kProductSiteUrl = "https://tarvo-editor.example/";
inline constexpr const char* kProductSiteText = "www.tarvo-editor.example";

struct WelcomeScreenProps {
  ui::Callback<std::string> on_file;  // the chosen file's bytes
  bool operator==(const WelcomeScreenProps&) const = default;
};

ui::Node WelcomeScreen(const WelcomeScreenProps& props);

// The failure shown when the page could not read a chosen file.
inline constexpr std::string_view kUnreadableFile = "Failed to read the chosen file";

// Reads the first file chosen in a file input's change event and calls
// `handler` once with its bytes. No file calls nothing; a failed read calls
// `on_unreadable` when it is given.
void read_first_selected_file(const ui::Event& change, ui::Callback<std::string> handler,
                              std::function<void()> on_unreadable = {});

}  // namespace app

#endif  // APP_COMPONENTS_PAGE_VIEW_WELCOME_SCREEN_H_
