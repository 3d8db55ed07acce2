#include "ofd/render/image_forms.h"

namespace ofd {

ImageForms::Form ImageForms::get(const std::string& key, const std::function<Form()>& make) const {
  // One lock for the making too: forms are made rarely (once per image and
  // kind), and two threads making the same large form at once would each
  // pay for it.
  std::lock_guard lock(mutex_);
  if (auto it = forms_.find(key); it != forms_.end()) return it->second;
  Form form = make();
  forms_.emplace(key, form);
  return form;
}

std::size_t ImageForms::bytes() const {
  std::lock_guard lock(mutex_);
  std::size_t total = 0;
  for (const auto& [key, form] : forms_) total += form.bytes;
  return total;
}

}  // namespace ofd
