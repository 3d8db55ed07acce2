// Test and benchmark helper: every XML part of the real sample files, with
// the local name of its root element, so that each part can be read with its
// root record type without walking the package.
#ifndef OFD_MODEL_TESTING_SAMPLE_PARTS_H_
#define OFD_MODEL_TESTING_SAMPLE_PARTS_H_

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ofd/package/testing/sample_file.h"
#include "ofd/package/zip_reader.h"

namespace ofd::testing {

struct XmlPart {
  std::string file;   // sample file, relative to the samples folder
  std::string entry;  // entry name in the package
  std::string root;   // local name of the root element ("Page", "Res", ...)
  std::string text;
};

// Returns the local name of the first element of an XML text (after a BOM,
// the declaration, comments and processing instructions), or "".
inline std::string xml_root_name(std::string_view text) {
  std::size_t i = 0;
  while (true) {
    i = text.find('<', i);
    if (i == std::string_view::npos || i + 1 >= text.size()) return {};
    const char next = text[i + 1];
    if (next == '?' || next == '!') {
      const std::string_view end = text.substr(i, 4) == "<!--" ? "-->" : ">";
      const std::size_t close = text.find(end, i + 2);
      if (close == std::string_view::npos) return {};
      i = close + end.size();
      continue;
    }
    std::size_t j = i + 1;
    while (j < text.size() && text[j] != '>' && text[j] != '/' && text[j] != ' ' && text[j] != '\t' &&
           text[j] != '\r' && text[j] != '\n') {
      ++j;
    }
    std::string_view name = text.substr(i + 1, j - i - 1);
    if (const std::size_t colon = name.find(':'); colon != std::string_view::npos) {
      name.remove_prefix(colon + 1);
    }
    return std::string(name);
  }
}

// Returns every entry ending in ".xml" (any case) of every sample package
// whose name does not contain `skip`, in a stable order. Packages that do
// not open as ZIP are left out.
inline std::vector<XmlPart> sample_xml_parts(std::string_view skip) {
  std::vector<std::filesystem::path> files;
  for (const auto& dirent : std::filesystem::recursive_directory_iterator(OFD_SAMPLES_DIR)) {
    if (dirent.path().extension() == ".ofd") files.push_back(dirent.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<XmlPart> parts;
  for (const auto& path : files) {
    const std::string rel = std::filesystem::relative(path, OFD_SAMPLES_DIR).string();
    if (!skip.empty() && rel.find(skip) != std::string::npos) continue;
    auto entries = read_zip_entries(read_file_bytes(path));
    if (!entries) continue;
    for (const ZipEntry& e : *entries) {
      std::string lower = e.name;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (!lower.ends_with(".xml")) continue;
      std::string text(e.data.begin(), e.data.end());
      std::string root = xml_root_name(text);
      parts.push_back(XmlPart{rel, e.name, std::move(root), std::move(text)});
    }
  }
  return parts;
}

}  // namespace ofd::testing

#endif  // OFD_MODEL_TESTING_SAMPLE_PARTS_H_
