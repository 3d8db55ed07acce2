// Printing as the editor asks for it: the print provider lays the rendered
// pages out as one HTML print document and hands it to the system, whose
// web browser shows it and prints it through its own print window. Nothing
// here talks to a printer.
#ifndef PLATFORM_PRINT_PRINT_PROVIDER_H_
#define PLATFORM_PRINT_PRINT_PROVIDER_H_

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "ofd/base/result.h"
#include "platform/command_runner.h"
#include "platform/print/print_settings.h"

namespace platform {

class PrintProvider {
 public:
  virtual ~PrintProvider() = default;

  // Prints ready-made HTML of this program inside the print document.
  [[nodiscard]] virtual ofd::Status print_html(std::string_view html, const PrintSettings& settings,
                                               std::string_view title) = 0;

  // Prints the page pictures (SVG markup, in page order) that the settings'
  // range selects; `current_page` (0-based) is the page of the Current
  // range. Fails with Other "没有可打印的页面" and writes nothing when no
  // page is selected (an empty list included).
  [[nodiscard]] virtual ofd::Status print_pages(std::span<const std::string> pages,
                                                const PrintSettings& settings, std::string_view title,
                                                std::size_t current_page) = 0;

  // A request the platform cannot serve: always NotSupported on the desktop.
  [[nodiscard]] virtual ofd::Status unsupported_operation() = 0;

  // Shows the selected pages in the preview document; fails as print_pages.
  [[nodiscard]] virtual ofd::Status preview(std::span<const std::string> pages,
                                            const PrintSettings& settings, std::size_t current_page) = 0;
};

// The desktop provider: print_html, print_pages and preview write their
// document with open_html_in_browser through `runner`.
class DesktopPrintProvider final : public PrintProvider {
 public:
  static std::unique_ptr<PrintProvider> create(CommandRunner& runner = system_command_runner());

  explicit DesktopPrintProvider(CommandRunner& runner) : runner_(runner) {}

  ofd::Status print_html(std::string_view html, const PrintSettings& settings, std::string_view title) override;
  ofd::Status print_pages(std::span<const std::string> pages, const PrintSettings& settings,
                          std::string_view title, std::size_t current_page) override;
  ofd::Status unsupported_operation() override;
  ofd::Status preview(std::span<const std::string> pages, const PrintSettings& settings,
                      std::size_t current_page) override;

 private:
  CommandRunner& runner_;
};

// Writes `html` to a new print file (print_file.h, in print_folder()) and
// starts the desktop's opener for it (`xdg-open`, argument vector) without
// waiting. Fails with the print file's errors, or with Other
// "打开打印文件失败: {}" when the opener cannot be started (the file is then
// removed). The file stays after success: the browser reads it later.
[[nodiscard]] ofd::Status open_html_in_browser(std::string_view html,
                                               CommandRunner& runner = system_command_runner());

}  // namespace platform

#endif  // PLATFORM_PRINT_PRINT_PROVIDER_H_
