// ImageForms: the forms of one image (or font) made from its bytes on first use (the
// PNG that stands in for a format browsers do not show, decoded pixels for
// the raster backend) and kept with it, so that every page drawing the image
// and every later render of the document shares them.
#ifndef OFD_RENDER_IMAGE_FORMS_H_
#define OFD_RENDER_IMAGE_FORMS_H_

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace ofd {

class ImageForms {
 public:
  // A form and the bytes it weighs.
  struct Form {
    std::shared_ptr<const void> value;
    std::size_t bytes = 0;
  };

  // Returns the form under `key`, made by `make` when there is none yet; a
  // form is made once, by the first thread that asks, while the others wait.
  Form get(const std::string& key, const std::function<Form()>& make) const;

  // Returns the form under `key` as a T made by `make` (which returns the T
  // and its weight in bytes).
  template <class T>
  std::shared_ptr<const T> get_as(const std::string& key,
                                  const std::function<std::pair<T, std::size_t>()>& make) const {
    const Form form = get(key, [&] {
      auto [value, bytes] = make();
      return Form{std::make_shared<const T>(std::move(value)), bytes};
    });
    return std::static_pointer_cast<const T>(form.value);
  }

  // The bytes all forms made so far weigh.
  std::size_t bytes() const;

 private:
  mutable std::mutex mutex_;
  mutable std::map<std::string, Form> forms_;
};

}  // namespace ofd

#endif  // OFD_RENDER_IMAGE_FORMS_H_
