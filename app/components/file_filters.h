// The type filters of the editor's file dialogs. Their names are the same
// in both languages of the interface.
#ifndef APP_COMPONENTS_FILE_FILTERS_H_
#define APP_COMPONENTS_FILE_FILTERS_H_

#include "platform/file_dialog.h"

namespace app {

// The save dialogs (Ctrl+S and the ribbon's save as): OFD packages.
inline platform::FileFilters ofd_file_filters() { return {{"OFD 文件", {"ofd"}}}; }

// The image dialog of the image tool: one filter for every image type the
// content builder takes, so that none is hidden when the dialog opens.
inline platform::FileFilters image_file_filters() {
  return {{"图片文件", {"png", "jpg", "jpeg", "gif"}}};
}

}  // namespace app

#endif  // APP_COMPONENTS_FILE_FILTERS_H_
