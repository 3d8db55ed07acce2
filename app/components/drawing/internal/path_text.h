// PathText: path data written from templates ("M {} {} L {} {}") with the
// numbers in their shortest plain decimal form. It remembers whether every
// number was finite, so that a shape never reaches the page or a document
// with "NaN" or "inf" in its data.
#ifndef APP_COMPONENTS_DRAWING_INTERNAL_PATH_TEXT_H_
#define APP_COMPONENTS_DRAWING_INTERNAL_PATH_TEXT_H_

#include <initializer_list>
#include <string>
#include <string_view>

namespace app::internal {

class PathText {
 public:
  // Appends `tmpl` with each "{}" replaced by the next of `numbers`; a
  // placeholder without a number is dropped.
  void add(std::string_view tmpl, std::initializer_list<double> numbers);
  // Appends another path text (its finiteness carries over).
  void add(const PathText& other);
  // Appends literal text.
  void add_literal(std::string_view text) { text_ += text; }

  // The text, or the empty text when a number was not finite.
  std::string str() const { return finite_ ? text_ : std::string(); }

 private:
  std::string text_;
  bool finite_ = true;
};

}  // namespace app::internal

#endif  // APP_COMPONENTS_DRAWING_INTERNAL_PATH_TEXT_H_
