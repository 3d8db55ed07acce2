// ofd_load [--save OUT.ofd [--edit]] FILE.ofd
// ofd_load --floor FILE.ofd
//
// The editor's way from a chosen file to its first page on screen, as one
// process to time from outside: reads the file, runs the load action (which
// returns once the document state holds what the window shows) and prints
// one line: pages, the time to read the file, the time the load action took
// and the length of the first page's markup. With --save it then saves the
// document unedited to OUT.ofd and prints the time that took; with --edit
// it first adds one path to the first page (one edit), so that the save
// writes that page's part anew.
//
// With --floor it does only what any reader of the file must: inflate
// every entry and parse every XML part with pugixml, and prints that time.
//
// Diagnostic lines of the library go to standard output; the figures line
// starts with "ofd_load" and goes to standard error.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/actions/document_actions.h"
#include "app/state/app_state.h"
#include "bench/floor.h"
#include "bench/sample_files.h"
#include "ofd/document/save_package.h"
#include "ofd/editor/document_editor.h"

namespace {

double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Inflates every entry and parses every XML part; the floor under opening.
int floor(const std::string& file) {
  const auto start = std::chrono::steady_clock::now();
  auto counts = bench::inflate_and_parse(bench::read_file(file));
  if (!counts) {
    std::fprintf(stderr, "ofd_load %s: %s\n", file.c_str(), counts.error().display().c_str());
    return 1;
  }
  std::fprintf(stderr, "ofd_load floor %s: %zu entries, %zu XML parts, %.1f ms\n", file.c_str(), counts->entries,
               counts->xml_parts, ms_since(start));
  return 0;
}

int main(int argc, char** argv) {
  std::string save_to;
  std::string file;
  bool floor_only = false;
  bool edit = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--floor") {
      floor_only = true;
    } else if (arg == "--edit") {
      edit = true;
    } else if (arg == "--save" && i + 1 < argc) {
      save_to = argv[++i];
    } else {
      file = arg;
    }
  }
  if (file.empty()) {
    std::fprintf(stderr, "usage: ofd_load [--save OUT.ofd [--edit]] FILE.ofd | ofd_load --floor FILE.ofd\n");
    return 2;
  }
  if (floor_only) return floor(file);
  // The load refreshes the user identity file; keep it out of the home.
  setenv("XDG_STATE_HOME", (std::filesystem::temp_directory_path() / "ofd_load").c_str(), 1);

  const auto start = std::chrono::steady_clock::now();
  auto bytes = bench::read_file(file);
  const double read_ms = ms_since(start);
  app::AppState state = app::AppState::create_standalone();
  const auto load_start = std::chrono::steady_clock::now();
  auto loaded = app::load_document(state, std::nullopt, std::move(bytes));
  const double load_ms = ms_since(load_start);
  if (!loaded) {
    std::fprintf(stderr, "ofd_load %s: %s\n", file.c_str(), loaded.error().c_str());
    return 1;
  }
  const app::DocState doc = state.doc_state.get();
  std::size_t first = 0;
  if (!doc.pages.empty() && doc.pages.front().content) first = doc.pages.front().content->size();
  std::fprintf(stderr, "ofd_load %s: pages %llu, read %.1f ms, load %.1f ms, first page %zu bytes\n",
               file.c_str(), static_cast<unsigned long long>(doc.page_count), read_ms, load_ms, first);

  if (!save_to.empty() && doc.editor) {
    std::lock_guard lock(doc.editor->mutex);
    if (edit) {
      ofd::PathObject path;
      path.boundary = "10 10 20 20";
      path.abbreviated_data = "M 0 0 L 20 20";
      // The first edit that takes a new identifier counts those in use.
      const auto edit_start = std::chrono::steady_clock::now();
      if (auto added = doc.editor->editor->add_object(0, ofd::ContentObject(std::move(path))); !added) {
        std::fprintf(stderr, "ofd_load: the edit failed\n");
        return 1;
      }
      std::fprintf(stderr, "ofd_load edit: %.1f ms\n", ms_since(edit_start));
    }
    const auto save_start = std::chrono::steady_clock::now();
    auto saved = ofd::save_package(doc.editor->editor->document(), save_to);
    const double save_ms = ms_since(save_start);
    if (!saved) {
      std::fprintf(stderr, "ofd_load save %s: %s\n", save_to.c_str(), saved.error().display().c_str());
      return 1;
    }
    std::fprintf(stderr, "ofd_load save %s: %.1f ms\n", save_to.c_str(), save_ms);
  }
  return 0;
}
