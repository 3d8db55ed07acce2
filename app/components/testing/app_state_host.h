// Test helper: mounts a component tree below a given AppState, so a test
// can read and write the five signals around the component it drives.
//
//   AppState state = AppState::create_standalone();
//   ui::testing::TestApp t;
//   t.mount(host_with(state, ui::component(StatusBar)));
#ifndef APP_COMPONENTS_TESTING_APP_STATE_HOST_H_
#define APP_COMPONENTS_TESTING_APP_STATE_HOST_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/actions/document_actions.h"
#include "app/state/app_state.h"
#include "ofd/package/testing/sample_file.h"
#include "platform/testing/scoped_env.h"
#include "ui/hooks.h"
#include "ui/node.h"
#include "ui/testing/test_app.h"

namespace app::testing {

struct AppStateHostProps {
  AppState state;
  ui::Node child;
  // Mounted once as the root: never re-rendered for its props.
  bool operator==(const AppStateHostProps&) const { return true; }
};

inline ui::Node AppStateHost(const AppStateHostProps& props) {
  ui::provide_context<AppState>(props.state);
  return props.child;
}

inline ui::Node host_with(const AppState& state, ui::Node child) {
  return ui::component(AppStateHost, AppStateHostProps{state, std::move(child)});
}

// An AppState with a real sample loaded; the identity file the load writes
// goes to a temporary folder that is removed with the fixture.
class LoadedSample {
 public:
  explicit LoadedSample(const std::string& name)
      : env_("XDG_STATE_HOME", (dir_.path() / "state").string()) {
    auto loaded = load_document(state, std::nullopt, ofd::testing::read_sample(name));
    if (!loaded) ADD_FAILURE() << name << ": " << loaded.error();
  }
  AppState state = AppState::create_standalone();

 private:
  platform::testing::TempDir dir_;
  platform::testing::ScopedEnv env_;
};

// The class attribute of `id` ("" when it has none).
inline std::string class_of(ui::testing::TestApp& t, ui::NodeId id) {
  return t.dom().attr(id, "class").value_or("");
}

// The one element of class `cls`; fails the calling test (and returns 0)
// when there is none or more than one.
inline ui::NodeId only(ui::testing::TestApp& t, std::string_view cls) {
  std::vector<ui::NodeId> found = t.dom().find_class(cls);
  if (found.size() != 1) {
    ADD_FAILURE() << "expected one element of class " << cls << ", found " << found.size();
    return 0;
  }
  return found[0];
}

// The texts of every element of class `cls`, in document order.
inline std::vector<std::string> texts_of(ui::testing::TestApp& t, std::string_view cls) {
  std::vector<std::string> out;
  for (ui::NodeId id : t.dom().find_class(cls)) out.push_back(t.dom().text(id));
  return out;
}

}  // namespace app::testing

#endif  // APP_COMPONENTS_TESTING_APP_STATE_HOST_H_
