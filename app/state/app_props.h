// AppProps: the root context of the window, with the program's command-line
// arguments. Below the shell and the components: the shell provides it, the
// ribbon reads the start-up file from it.
#ifndef APP_STATE_APP_PROPS_H_
#define APP_STATE_APP_PROPS_H_

#include <string>
#include <vector>

namespace app {

// The process arguments in order: [0] the program path, [1] (when present)
// a file to open at start. Provided once at launch; the ribbon reads it.
struct AppProps {
  std::vector<std::string> args;
};

}  // namespace app

#endif  // APP_STATE_APP_PROPS_H_
