// Reads OFD.xml, the document root part and the resource parts of every real
// sample package, and checks that each written part reads back equal and
// writes again to the same text.
#include <zip.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ofd/model/document.h"
#include "ofd/model/package_entry.h"
#include "ofd/model/resources.h"

namespace ofd {
namespace {

// The entries of a package by name; entries that cannot be read are left out.
std::map<std::string, std::string> read_entries(const std::filesystem::path& path) {
  std::map<std::string, std::string> out;
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (za == nullptr) return out;
  const zip_int64_t n = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
    zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
    if (f == nullptr) continue;
    std::string data(st.size, '\0');
    const zip_int64_t got = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (got == static_cast<zip_int64_t>(st.size)) out[st.name] = std::move(data);
  }
  zip_close(za);
  return out;
}

// `loc` resolved against folder `base` ("" for the package root); a leading
// "/" starts at the root.
std::string resolve(const std::string& base, std::string loc) {
  std::filesystem::path p = loc.starts_with("/") ? std::filesystem::path(loc.substr(1))
                                                 : std::filesystem::path(base) / loc;
  std::string s = p.lexically_normal().generic_string();
  return s;
}

std::string folder_of(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? "" : name.substr(0, slash);
}

template <class T>
void expect_round_trip(const T& record, const std::string& where) {
  auto text = to_ofd_xml(record);
  ASSERT_TRUE(text.has_value()) << where << ": " << text.error().display();
  auto back = from_ofd_xml<T>(*text);
  ASSERT_TRUE(back.has_value()) << where << ": " << back.error().display() << "\n" << *text;
  auto again = to_ofd_xml(*back);
  ASSERT_TRUE(again.has_value()) << where;
  EXPECT_EQ(*again, *text) << where;
}

TEST(RootPartsSamples, ReadAndRoundTrip) {
  int packages = 0, documents = 0, resources = 0;
  std::vector<std::string> failures;
  for (const auto& entry : std::filesystem::directory_iterator(OFD_SAMPLES_DIR)) {
    if (entry.path().extension() != ".ofd") continue;
    const std::string sample = entry.path().filename().string();
    const auto entries = read_entries(entry.path());
    std::string ofd_name;
    for (const auto& [name, data] : entries) {
      if (name == "OFD.xml" || name.ends_with("/OFD.xml")) ofd_name = name;
    }
    if (ofd_name.empty()) continue;
    ++packages;
    const std::string root = folder_of(ofd_name);
    auto ofd = from_ofd_xml<OFD>(entries.at(ofd_name));
    if (!ofd) {
      failures.push_back(sample + " OFD.xml: " + ofd.error().display());
      continue;
    }
    expect_round_trip(*ofd, sample + " OFD.xml");
    const std::string doc_name = resolve(root, ofd->doc_body.doc_root.value);
    if (!entries.contains(doc_name)) continue;
    auto doc = from_ofd_xml<Document>(entries.at(doc_name));
    if (!doc) {
      failures.push_back(sample + " " + doc_name + ": " + doc.error().display());
      continue;
    }
    ++documents;
    expect_round_trip(*doc, sample + " " + doc_name);
    for (const std::string& loc : {doc->common_data.public_res, doc->common_data.document_res}) {
      if (loc.empty()) continue;
      const std::string res_name = resolve(folder_of(doc_name), loc);
      if (!entries.contains(res_name)) continue;
      auto res = from_ofd_xml<Res>(entries.at(res_name));
      if (!res) {
        failures.push_back(sample + " " + res_name + ": " + res.error().display());
        continue;
      }
      ++resources;
      expect_round_trip(*res, sample + " " + res_name);
    }
  }
  // The one malformed sample is expected to fail somewhere; every other part reads.
  for (const auto& f : failures) {
    EXPECT_TRUE(f.starts_with("libofd-sample0-malformed")) << f;
  }
  EXPECT_GE(packages, 60);
  EXPECT_GE(documents, 60);
  EXPECT_GE(resources, 80);
  std::cout << packages << " packages, " << documents << " documents, " << resources
            << " resource parts; failures: " << failures.size() << "\n";
  for (const auto& f : failures) std::cout << "  " << f << "\n";
}

// Damaged parts fail or read, but never crash: every cut of a real part, and
// the part with single bytes overwritten.
TEST(RootPartsSamples, DamagedPartsDoNotCrash) {
  const auto entries = read_entries(std::filesystem::path(OFD_SAMPLES_DIR) / "ofdrw-conv-999.ofd");
  ASSERT_FALSE(entries.empty());
  int read = 0, parts = 0;
  for (const auto& [name, data] : entries) {
    if (name != "OFD.xml" && name != "Doc_0/Document.xml" && name != "Doc_0/PublicRes.xml") {
      continue;
    }
    ++parts;
    for (size_t cut = 0; cut <= data.size(); cut += 3) {
      const std::string_view part(data.data(), cut);
      read += from_ofd_xml<OFD>(part).has_value();
      read += from_ofd_xml<Document>(part).has_value();
      read += from_ofd_xml<Res>(part).has_value();
    }
    std::string damaged = data;
    for (size_t i = 0; i < damaged.size(); i += 5) {
      const char old = damaged[i];
      for (char c : {'<', '>', '&', '"', '\0', '/'}) {
        damaged[i] = c;
        read += from_ofd_xml<Document>(damaged).has_value();
        read += from_ofd_xml<Res>(damaged).has_value();
      }
      damaged[i] = old;
    }
  }
  EXPECT_EQ(parts, 3);
  EXPECT_GT(read, 0);
}

// Whatever reads must write and read back, and writing settles after one
// round, also for parts mangled at random (a deterministic stand-in for a
// fuzzer).
template <class T>
void expect_stable(std::string_view input) {
  auto record = from_ofd_xml<T>(input);
  if (!record) return;
  auto text = to_ofd_xml(*record);
  ASSERT_TRUE(text.has_value()) << text.error().display() << "\n" << input;
  auto back = from_ofd_xml<T>(*text);
  ASSERT_TRUE(back.has_value()) << back.error().display() << "\n" << *text << "\n" << input;
  // White space that a character reference put at the edge of an element's
  // text is written as plain white space, which reading trims: the first
  // write may differ from the second, the second must not from the third.
  const std::string second = *to_ofd_xml(*back);
  auto third = from_ofd_xml<T>(second);
  ASSERT_TRUE(third.has_value()) << second;
  EXPECT_EQ(*to_ofd_xml(*third), second) << input;
}

TEST(RootPartsSamples, MangledPartsWriteWhatTheyRead) {
  const auto entries = read_entries(std::filesystem::path(OFD_SAMPLES_DIR) / "ofdrw-conv-1-vat-einvoice.ofd");
  static constexpr std::string_view kPieces[] = {
      "<", ">", "/>", "</ofd:", "<ofd:", "&amp;", "&#x20;", " ", "\t", "\"", "'", "=",
      "<![CDATA[x]]>", "<!-- c -->", "ID=\"1\" ", "<ofd:Font ID=\"9\" FontName=\"f\"/>",
      "<ofd:Bookmarks Name=\"b\"><ofd:Dest PageID=\"1\"/></ofd:Bookmarks>", "x:"};
  std::mt19937 rng(12345);
  int parts = 0;
  for (const auto& [name, data] : entries) {
    if (name != "OFD.xml" && name != "Doc_0/Document.xml" && name != "Doc_0/PublicRes.xml" &&
        name != "Doc_0/DocumentRes.xml") {
      continue;
    }
    ++parts;
    for (int round = 0; round < 2000; ++round) {
      std::string mangled = data;
      const int edits = 1 + static_cast<int>(rng() % 3);
      for (int e = 0; e < edits; ++e) {
        const size_t at = rng() % (mangled.size() + 1);
        if (rng() % 2 == 0 && at < mangled.size()) {
          mangled.erase(at, 1 + rng() % 8);
        } else {
          mangled.insert(at, kPieces[rng() % std::size(kPieces)]);
        }
      }
      expect_stable<OFD>(mangled);
      expect_stable<Document>(mangled);
      expect_stable<Res>(mangled);
      if (HasFailure()) return;
    }
  }
  EXPECT_EQ(parts, 4);
}

}  // namespace
}  // namespace ofd
