/*
 * Carries pages or ready HTML through one path: select the pages, render a document, write it to a
 * print file, start the opener on it. Each step runs only if the one before it succeeded, so an
 * empty selection ends the call before any file exists. The provider itself holds nothing but the
 * runner, and both printing and preview end in open_html_in_browser.
 */
#include "platform/print/print_provider.h"

#include <unistd.h>

#include <fmt/format.h>

#include "platform/open_with_system.h"
#include "platform/print/print_file.h"
#include "platform/print/print_templates.h"

namespace platform {
namespace {

// The blocks of the pages the settings select, or Other "没有可打印的页面"
// when they select none.
ofd::Result<std::string> selected_page_blocks(std::span<const std::string> pages, const PrintSettings& settings,
                                              std::size_t current_page) {
  // Tests the selection with the same range and current page that the rendering below receives, so
  // an empty result is reported and not rendered as a blank document.
  if (select_pages(pages.size(), settings.page_range, current_page).empty()) {
    return std::unexpected(ofd::OfdError::other("没有可打印的页面"));
  }
  return render_page_divs(pages, settings, current_page, print_time_text());
}

}  // namespace

ofd::Status open_html_in_browser(std::string_view html, CommandRunner& runner) {
  OFD_ASSIGN_OR_RETURN(std::filesystem::path path, write_print_file(print_folder(), html));
  // open_command turns the path into a file URI, escaping what needs it.
  auto started = runner.start(open_command(path.native()));
  if (!started) {
    // No browser will read the file now, and left alone it would stay until a later sweep.
    unlink(path.c_str());
    return std::unexpected(ofd::OfdError::other(
        fmt::format("打开打印文件失败: {}", started.error().library_error().message)));
  }
  return {};
}

// The provider keeps a reference to `runner`, so the runner must outlive it.
std::unique_ptr<PrintProvider> DesktopPrintProvider::create(CommandRunner& runner) {
  return std::make_unique<DesktopPrintProvider>(runner);
}

ofd::Status DesktopPrintProvider::print_html(std::string_view html, const PrintSettings& settings,
                                             std::string_view title) {
  // The HTML counts as one body: no page range is applied here, and the settings go to the
  // document's rendering only.
  return open_html_in_browser(render_print_document(html, settings, title), runner_);
}

ofd::Status DesktopPrintProvider::print_pages(std::span<const std::string> pages, const PrintSettings& settings,
                                              std::string_view title, std::size_t current_page) {
  OFD_ASSIGN_OR_RETURN(const std::string blocks, selected_page_blocks(pages, settings, current_page));
  return open_html_in_browser(render_print_document(blocks, settings, title), runner_);
}

ofd::Status DesktopPrintProvider::unsupported_operation() {
  return std::unexpected(ofd::OfdError::not_supported());
}

ofd::Status DesktopPrintProvider::preview(std::span<const std::string> pages, const PrintSettings& settings,
                                          std::size_t current_page) {
  OFD_ASSIGN_OR_RETURN(const std::string blocks, selected_page_blocks(pages, settings, current_page));
  // The settings have done their work in choosing the pages; the preview document takes neither
  // them nor a title.
  return open_html_in_browser(render_preview_document(blocks), runner_);
}

}  // namespace platform
