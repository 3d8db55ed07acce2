// Test fixture of the page view: a TestApp whose tree gets a standalone
// AppState the test can read and write (host_with), a private
// user-identity folder for the load action, and small DOM readers.
#ifndef APP_COMPONENTS_PAGE_VIEW_TESTING_PAGE_VIEW_FIXTURE_H_
#define APP_COMPONENTS_PAGE_VIEW_TESTING_PAGE_VIEW_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "app/actions/document_actions.h"
#include "app/components/testing/app_state_host.h"
#include "app/state/app_state.h"
#include "ofd/package/testing/sample_file.h"
#include "platform/testing/scoped_env.h"
#include "ui/hooks.h"
#include "ui/testing/test_app.h"

namespace app::testing {

// The data of one page event, set field by field:
// ev().client_x(10).client_y(20).button(0).buttons(1).
class ev {
 public:
#define APP_PAGE_VIEW_EV_FIELD(type, name)   \
  ev& name(type value) {                     \
    data_.name = value;                      \
    return *this;                            \
  }
  APP_PAGE_VIEW_EV_FIELD(double, offset_x)
  APP_PAGE_VIEW_EV_FIELD(double, offset_y)
  APP_PAGE_VIEW_EV_FIELD(double, client_x)
  APP_PAGE_VIEW_EV_FIELD(double, client_y)
  APP_PAGE_VIEW_EV_FIELD(int, button)
  APP_PAGE_VIEW_EV_FIELD(int, buttons)
  APP_PAGE_VIEW_EV_FIELD(bool, ctrl)
  APP_PAGE_VIEW_EV_FIELD(bool, shift)
  APP_PAGE_VIEW_EV_FIELD(double, delta_y)
  APP_PAGE_VIEW_EV_FIELD(ui::DeltaMode, delta_mode)
#undef APP_PAGE_VIEW_EV_FIELD
  operator ui::EventData() const { return data_; }  // NOLINT: reads as the data it builds

 private:
  ui::EventData data_;
};

class PageViewTest : public ::testing::Test {
 protected:
  PageViewTest() : env_("XDG_STATE_HOME", (dir_.path() / "state").string()) {}

  template <class P>
  void mount(ui::Node (*fn)(const P&), P props) {
    app_.mount(testing::host_with(state_, ui::component(fn, std::move(props))));
  }

  // Loads a sample into the state (outside any event, like a finished task).
  void load(const std::string& sample) {
    auto loaded = load_document(state_, std::nullopt, ofd::testing::read_sample(sample));
    ASSERT_TRUE(loaded.has_value()) << loaded.error();
    app_.loop().run_until_idle();
  }

  ui::NodeId first(std::string_view cls) {
    auto found = app_.dom().find_class(cls);
    EXPECT_FALSE(found.empty()) << "no element of class " << cls;
    return found.empty() ? 0 : found.front();
  }
  std::size_t count(std::string_view cls) { return app_.dom().find_class(cls).size(); }
  std::string style(ui::NodeId id, std::string_view name) {
    return app_.dom().style(id, name).value_or("");
  }

  DocState doc() const { return state_.doc_state.peek(); }
  UiState ui() const { return state_.ui_state.peek(); }
  PointerState pointer() const { return state_.pointer_state.peek(); }

  platform::testing::TempDir dir_;
  platform::testing::ScopedEnv env_;
  AppState state_ = AppState::create_standalone();
  ui::testing::TestApp app_;
};

}  // namespace app::testing

#endif  // APP_COMPONENTS_PAGE_VIEW_TESTING_PAGE_VIEW_FIXTURE_H_
