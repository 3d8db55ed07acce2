// AppProvider: the component that creates the five state signals once and
// provides them as the AppState context to everything below it.
#ifndef APP_STATE_APP_PROVIDER_H_
#define APP_STATE_APP_PROVIDER_H_

#include "ui/node.h"

namespace app {

struct AppProviderProps {
  ui::Node children;
  // Equal when both hold the very same rendered node.
  bool operator==(const AppProviderProps& other) const;
};

// Renders `children` unchanged. It reads none of the signals, so state
// changes never render it again.
ui::Node AppProvider(const AppProviderProps& props);

}  // namespace app

#endif  // APP_STATE_APP_PROVIDER_H_
