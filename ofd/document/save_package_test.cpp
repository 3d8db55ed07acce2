/*
 * Checks saving by opening a package, editing the document in memory and looking at what a save
 * writes. Some tests ask build_package_entries for the entries and need no file; others write an
 * archive into the test's own directory and read it back. Two kinds of comparison are used:
 * records of the reopened document against those in memory, and raw entry bytes against the opened
 * package. The byte comparisons tell a part copied as stored from one serialised again, so those
 * tests lay out their input parts in a way the writer does not.
 */
#include "ofd/document/save_package.h"
#include "ofd/document/time_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "ofd/content_ops/page_annot_ops.h"
#include "ofd/content_ops/page_ops.h"
#include "ofd/document/open_package.h"
#include "ofd/document/testing/package_fixture.h"
#include "ofd/editor/document_editor.h"
#include "ofd/editor/object_commands.h"
#include "ofd/package/testing/sample_file.h"
#include "ofd/package/zip_reader.h"
#include "ofd/xml/ofd_xml.h"

namespace ofd {
namespace {

namespace fs = std::filesystem;
using testing::PackageFixture;

// Gives a test a directory of its own and the steps the tests share: opening a fixture, and saving
// then opening again. Files a test writes belong under dir_, because TearDown deletes that tree
// and nothing else.
class SavePackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart, and the test name separates
    // the tests within one process.
    dir_ = fs::temp_directory_path() / ("ofd_save_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The package is built and opened in memory, so the disk is touched only when a test saves. The
  // message after EXPECT_TRUE is evaluated only on failure, so error() is not called on a good
  // result.
  static OfdDocument open(const PackageFixture& fx) {
    auto doc = open_package(fx.build());
    EXPECT_TRUE(doc.has_value()) << doc.error().display();
    return std::move(*doc);
  }

  // Saves and opens the file again.
  OfdDocument save_and_reopen(OfdDocument& doc, const std::string& name = "out.ofd") {
    // Goes through save_package, so the caller's document also gets its file_path set and its
    // `modified` flag cleared. The second document is read from the file's bytes and shares
    // nothing with `doc`, which lets a test compare the two. A second call with the same name
    // replaces the earlier file.
    const fs::path path = dir_ / name;
    auto saved = save_package(doc, path);
    EXPECT_TRUE(saved.has_value()) << saved.error().display();
    auto again = open_package(testing::read_file_bytes(path));
    EXPECT_TRUE(again.has_value()) << again.error().display();
    return std::move(*again);
  }

  // PackageEntries is a sorted map, so the names come out in alphabetical order whatever order the
  // save planned them in, and two lists can be compared directly.
  static std::vector<std::string> names(const PackageEntries& entries) {
    std::vector<std::string> out;
    for (const auto& [name, bytes] : entries) out.push_back(name);
    return out;
  }

  fs::path dir_;
};

// Serialises a page so that two records can be compared whole as text instead of field by field.
// The result is dereferenced unchecked, so the page must be one the writer accepts.
std::string page_text(const Page& page) { return *to_ofd_xml(page); }

TEST_F(SavePackageTest, SaveWithoutAnEditKeepsTheModificationDate) {
  OfdDocument doc = open(PackageFixture());
  // Copied before the save, because save_package takes the document by non-const reference and may
  // stamp this very field.
  const auto before = doc.ofd.doc_body.doc_info.mod_date;
  OfdDocument again = save_and_reopen(doc);
  EXPECT_EQ(again.ofd.doc_body.doc_info.mod_date, before);
}

TEST_F(SavePackageTest, SavedPackageOpensWithTheSameRecordsAndNames) {
  OfdDocument doc = open(PackageFixture());
  // Raising the flag by hand makes the save stamp the date without any record having changed.
  doc.modified = true;
  OfdDocument again = save_and_reopen(doc);
  EXPECT_FALSE(doc.modified);
  EXPECT_EQ(doc.file_path, (dir_ / "out.ofd").string());
  // The stamp goes into the document in memory as well as into the file, so it is checked on `doc`
  // and not on the reopened copy.
  ASSERT_TRUE(doc.ofd.doc_body.doc_info.mod_date.has_value());
  EXPECT_EQ(*doc.ofd.doc_body.doc_info.mod_date, date_utc(std::chrono::system_clock::now()));

  ASSERT_EQ(again.page_count(), 2u);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(page_text(*again.page(i)), page_text(*doc.page(i)));
  EXPECT_EQ(again.find_font("3")->data, testing::bytes_of("FONTDATA"));
  EXPECT_EQ(again.find_multimedia("4")->data, testing::bytes_of("PNGDATA"));
  EXPECT_EQ(again.page_annotations(1)->annots.size(), 1u);
  EXPECT_EQ(again.document.pages.page, doc.document.pages.page);

  // Planning both documents once more shows that a save and reopen neither adds nor loses an entry
  // name.
  auto first = build_package_entries(doc);
  auto second = build_package_entries(again);
  ASSERT_TRUE(first.has_value() && second.has_value());
  EXPECT_EQ(names(*first), names(*second));
}

TEST_F(SavePackageTest, PackageInAFolderIsSavedFromTheTop) {
  PackageFixture fx;
  testing::ZipBuilder zip;
  // Puts the whole package one folder down, so that OFD.xml is stored as pkg/OFD.xml. The saved
  // names must be relative to the folder that holds OFD.xml.
  for (const auto& [name, text] : fx.parts) zip.add("pkg/" + name, text);
  zip.add("outside.txt", "not in the package");
  auto doc = open_package(zip.build());
  ASSERT_TRUE(doc.has_value()) << doc.error().display();
  auto entries = build_package_entries(*doc);
  ASSERT_TRUE(entries.has_value()) << entries.error().display();
  EXPECT_TRUE(entries->contains("OFD.xml"));
  EXPECT_TRUE(entries->contains("Doc_0/Document.xml"));
  EXPECT_TRUE(entries->contains("Doc_0/Res/font.ttf"));
  // rfind with start position 0 can match only at the beginning, so it returns 0 exactly when the
  // name starts with "pkg/" and npos otherwise.
  for (const auto& [name, bytes] : *entries) EXPECT_NE(name.rfind("pkg/", 0), 0u) << name;
}

TEST_F(SavePackageTest, EntriesTheDocumentDoesNotModelAreKept) {
  PackageFixture fx;
  fx.parts["Doc_0/Attachs/notes.txt"] = "attachment";
  fx.parts["Doc_0/Signs/Sign_0/SignedValue.dat"] = "signature";
  // Inserted before the closing tag, the two references follow the fixture's own two and become
  // positions 2 and 3. The first names a part that does not exist, the second a part that is added
  // below but never read by this test.
  fx.parts["Doc_0/Document.xml"].insert(fx.parts["Doc_0/Document.xml"].find("</ofd:Pages>"),
                                        "<ofd:Page ID=\"8\" BaseLoc=\"Pages/Gone/Content.xml\"/>"
                                        "<ofd:Page ID=\"9\" BaseLoc=\"Pages/Page_9/Content.xml\"/>");
  fx.parts["Doc_0/Pages/Page_9/Content.xml"] = testing::page_part("unloaded");
  OfdDocument doc = open(fx);
  ASSERT_EQ(doc.page_count(), 4u);
  // The removed page's part is still in the opened package. The save must not take it for an entry
  // the document does not model and carry it over.
  ASSERT_TRUE(doc.remove_page(0).has_value());

  auto entries = build_package_entries(doc);
  ASSERT_TRUE(entries.has_value()) << entries.error().display();
  EXPECT_TRUE(entries->contains("Doc_0/Attachs/notes.txt"));
  EXPECT_TRUE(entries->contains("Doc_0/Signs/Sign_0/SignedValue.dat"));
  EXPECT_TRUE(entries->contains("Doc_0/Pages/Page_9/Content.xml"));  // a page never read
  EXPECT_FALSE(entries->contains("Doc_0/Pages/Page_0/Content.xml"));  // the deleted page
  EXPECT_FALSE(entries->contains("Doc_0/Pages/Gone/Content.xml"));    // none made up for a missing part
  EXPECT_FALSE(entries->contains("Doc_0/"));
}

TEST_F(SavePackageTest, PageAddedBesideUnloadedPagesReopensInItsPlace) {
  PackageFixture fx;
  fx.parts["Doc_0/Document.xml"].insert(fx.parts["Doc_0/Document.xml"].find("</ofd:Pages>"),
                                        "<ofd:Page ID=\"8\" BaseLoc=\"Pages/Gone/Content.xml\"/>"
                                        "<ofd:Page ID=\"9\" BaseLoc=\"Pages/Page_9/Content.xml\"/>");
  fx.parts["Doc_0/Pages/Page_9/Content.xml"] = testing::page_part("unloaded");
  OfdDocument doc = open(fx);
  // Page count and positions follow the references, so the page whose part is missing counts too,
  // and the page added next lands at position 4.
  ASSERT_EQ(doc.page_count(), 4u);
  ASSERT_TRUE(doc.add_page(new_page("fresh", 100, 50)).has_value());
  EXPECT_EQ(doc.document.pages.page[4].id, "11");  // above the fixture's MaxUnitID 10
  EXPECT_EQ(doc.document.pages.page[4].base_loc, "Pages/Page_5/Content.xml");
  OfdDocument again = save_and_reopen(doc);
  ASSERT_EQ(again.page_count(), 5u);
  EXPECT_EQ(again.page(4)->area.physical_box, "0 0 100 50");
  EXPECT_EQ(again.page(2), nullptr);  // its part is still missing
  EXPECT_NE(again.page(3), nullptr);
  EXPECT_EQ(again.document.pages.page.size(), 5u);
}

TEST_F(SavePackageTest, StandInsOfUnreadFilesAreNotWritten) {
  PackageFixture fx;
  // The resource parts still name both files, so the document has records for them but no bytes
  // from the package. Writing entries here would put made-up content where the package had none.
  fx.parts.erase("Doc_0/Res/font.ttf");
  fx.parts.erase("Doc_0/Res/logo.png");
  OfdDocument doc = open(fx);
  auto entries = build_package_entries(doc);
  ASSERT_TRUE(entries.has_value());
  EXPECT_FALSE(entries->contains("Doc_0/Res/font.ttf"));
  EXPECT_FALSE(entries->contains("Doc_0/Res/logo.png"));
}

// Several fonts may name one file; the last one named decides what is
// written, whether the file is copied as stored or written anew.
TEST_F(SavePackageTest, AFileSeveralFontsNameIsWrittenFromTheLastOne) {
  PackageFixture fx;
  // The three fonts resolve to the same entry, Doc_0/Res/font.ttf, by way of the part's BaseLoc.
  fx.parts["Doc_0/PublicRes.xml"] = testing::ofd_part(
      "Res BaseLoc=\"Res\"",
      "<ofd:Fonts><ofd:Font ID=\"3\" FontName=\"A\"><ofd:FontFile>font.ttf</ofd:FontFile></ofd:Font>"
      "<ofd:Font ID=\"5\" FontName=\"B\"><ofd:FontFile>font.ttf</ofd:FontFile></ofd:Font>"
      "<ofd:Font ID=\"6\" FontName=\"C\"><ofd:FontFile>font.ttf</ofd:FontFile></ofd:Font></ofd:Fonts>");
  struct Case {
    bool change_last;
    std::string want;
  };
  // In the first case the three records hold the same bytes, so the stored file can be copied. In
  // the second only font 6 changes while fonts 3 and 5 still hold FONTDATA, so NEWFONT comes back
  // only if the last font planned under the name replaces the earlier ones.
  for (const Case& c : {Case{false, "FONTDATA"}, Case{true, "NEWFONT"}}) {
    SCOPED_TRACE(c.want);
    OfdDocument doc = open(fx);
    ASSERT_TRUE(doc.public_res && doc.public_res->fonts);
    auto& fonts = doc.public_res->fonts->fonts;
    ASSERT_EQ(fonts.size(), 3u);
    for (const auto& font : fonts) ASSERT_EQ(font.data, testing::bytes_of("FONTDATA"));
    if (c.change_last) fonts.back().data = testing::bytes_of("NEWFONT");
    OfdDocument again = save_and_reopen(doc);
    EXPECT_EQ(again.find_font("6")->data, testing::bytes_of(c.want));
  }
}

TEST_F(SavePackageTest, MissingResourcePartStaysMissingAndReopens) {
  PackageFixture fx;
  // Only the part is taken away. The save must not write an empty resource part in its place,
  // which would make document_res present after reopening.
  fx.parts.erase("Doc_0/DocumentRes.xml");
  OfdDocument doc = open(fx);
  ASSERT_FALSE(doc.document_res.has_value());
  OfdDocument again = save_and_reopen(doc);
  EXPECT_FALSE(again.document_res.has_value());
  EXPECT_EQ(again.page_count(), 2u);
}

TEST_F(SavePackageTest, NewPagesAndAnnotationsReadBackOnTheirPages) {
  OfdDocument doc = open(PackageFixture());
  ASSERT_TRUE(doc.add_page(new_page("fresh", 100, 50)).has_value());
  // Gives the new page, at position 2, its own annotation list; page_annotations(2) is
  // dereferenced just below and needs it.
  ASSERT_TRUE(doc.add_page_annot(2, {}));
  Annotation a;
  a.id = new_annotation_id(*doc.page_annotations(2));
  a.annot_type = "Highlight";
  a.subtype = "Highlight";
  push_annotation(*doc.page_annotations(2), a);
  // The same annotation also goes on page 0, which had none. The three pages thus cover a first
  // annotation on an old page, an annotation left alone on page 1, and one on a new page.
  push_annotation(*doc.page_annotations(0), a);

  OfdDocument again = save_and_reopen(doc);
  ASSERT_EQ(again.page_count(), 3u);
  EXPECT_EQ(again.page(2)->area.physical_box, "0 0 100 50");
  ASSERT_EQ(again.page_annotations(0)->annots.size(), 1u);
  EXPECT_EQ(again.page_annotations(1)->annots[0].id, "a1");
  ASSERT_EQ(again.page_annotations(2)->annots.size(), 1u);
  EXPECT_EQ(again.page_annotations(2)->annots[0].id, a.id);
  // The index names pages by their page reference @ID.
  for (const auto& ref : again.document.annot_refs->first.pages) {
    // An index entry without a file location has nothing to attach to a page, so it is not held to
    // the rule.
    if (!ref.file_loc.empty()) {
      EXPECT_NE(ref.page_id, std::nullopt);
    }
  }
}

TEST_F(SavePackageTest, AnnotationsOnADocumentWithoutAnIndexAreSaved) {
  PackageFixture fx;
  // Only the index goes; the annotation file of page 1 stays in the package with nothing naming
  // it. The document therefore opens without annotations, and n1 must be the only one on page 1
  // after the save.
  fx.parts.erase("Doc_0/Annots/Annotations.xml");
  OfdDocument doc = open(fx);
  Annotation a;
  a.id = "n1";
  a.annot_type = "Path";
  a.subtype = "Ink";
  push_annotation(*doc.page_annotations(1), a);
  OfdDocument again = save_and_reopen(doc);
  ASSERT_EQ(again.page_annotations(1)->annots.size(), 1u);
  EXPECT_EQ(again.page_annotations(1)->annots[0].id, "n1");
  EXPECT_TRUE(again.page_annotations(0)->annots.empty());
}

// A real page holding resource composites, which the model skips on reading:
// saved unedited, the page part keeps them byte for byte; once edited, the
// page is written from its record.
TEST_F(SavePackageTest, UneditedPagesKeepWhatTheModelSkips) {
  const std::string page_name = "Doc_0/Pages/Page_0/Content.xml";
  auto doc = open_package(testing::read_sample("ofdrw-conv-y-clips-composites.ofd"));
  ASSERT_TRUE(doc.has_value()) << doc.error().display();
  const auto original = doc->package->read_bytes(page_name);
  ASSERT_TRUE(original.has_value());
  const std::string original_text(original->begin(), original->end());
  // Makes sure the sample still holds what the test is about; without it the comparison below
  // could pass on a page the model reads in full.
  ASSERT_NE(original_text.find("ResourceID"), std::string::npos);

  auto entries = build_package_entries(*doc);
  ASSERT_TRUE(entries.has_value()) << entries.error().display();
  // operator[] adds an empty value for a missing name, so a lost entry shows up as a text
  // mismatch.
  EXPECT_EQ(std::string((*entries)[page_name].begin(), (*entries)[page_name].end()), original_text);

  Page& page = *doc->page(0);
  ASSERT_TRUE(page.content.has_value());
  const Layer& layer = page.content->layers.front();
  ASSERT_FALSE(layer.objects.empty());
  ASSERT_TRUE(remove_object(page, layer.objects.front().id()).has_value());
  // The same document is planned a second time, now with one object gone from the page record, so
  // the choice between copying and serialising has to be made afresh by each plan.
  auto edited = build_package_entries(*doc);
  ASSERT_TRUE(edited.has_value()) << edited.error().display();
  EXPECT_EQ(std::string((*edited)[page_name].begin(), (*edited)[page_name].end()), page_text(page));
}

// The file entries of a saved package by name.
std::map<std::string, std::string> file_entries(const std::vector<std::uint8_t>& bytes) {
  // Names ending in a slash are folder entries and are left out, so archives that differ only in
  // those compare equal. If a name occurs twice the later entry wins. An unreadable archive
  // records a failure and gives an empty map.
  std::map<std::string, std::string> out;
  auto entries = read_zip_entries(bytes);
  EXPECT_TRUE(entries.has_value());
  if (!entries) return out;
  for (const ZipEntry& e : *entries) {
    if (!e.name.ends_with("/")) out[e.name] = std::string(e.data.begin(), e.data.end());
  }
  return out;
}

TEST_F(SavePackageTest, AnAttachedDocumentNeverBecomesTheRoot) {
  // The attached document's entry part comes first in the archive, and its
  // page has the name of the real one once "attach/" is taken off.
  PackageFixture attached;
  // The attached document gets a title of its own, so title() tells which of the two roots was
  // opened.
  attached.parts["OFD.xml"] = testing::ofd_part(
      "OFD Version=\"1.0\"", "<ofd:DocBody><ofd:DocInfo><ofd:DocID>att</ofd:DocID><ofd:Title>Attached</ofd:Title>"
                             "</ofd:DocInfo><ofd:DocRoot>Doc_0/Document.xml</ofd:DocRoot></ofd:DocBody>");
  attached.parts["Doc_0/Pages/Page_0/Content.xml"] = testing::page_part("Attached page");
  testing::ZipBuilder zip;
  for (const auto& [name, text] : attached.parts) zip.add("attach/" + name, text);
  for (const auto& [name, text] : PackageFixture().parts) zip.add(name, text);
  const std::vector<std::uint8_t> bytes = zip.build();

  auto doc = open_package(bytes);
  ASSERT_TRUE(doc.has_value()) << doc.error().display();
  EXPECT_EQ(doc->title(), "Fixture");
  ASSERT_EQ(doc->page_count(), 2u);
  EXPECT_EQ(page_text(*doc->page(0)), page_text(*from_ofd_xml<Page>(testing::page_part("Hello"))));

  const fs::path path = dir_ / "out.ofd";
  ASSERT_TRUE(save_package(*doc, path).has_value());
  // Names and bytes are both compared, so the attached entries must come back under "attach/" and
  // the real page must not have taken the attached page's content.
  EXPECT_EQ(file_entries(testing::read_file_bytes(path)), file_entries(bytes));
}

// Each edit rewrites the parts it changes and no other: the fixture's parts
// are laid out as no writer lays them out, so a part written again from its
// record would show.
TEST_F(SavePackageTest, OnlyEditedPartsAreWrittenAgain) {
  PackageFixture fx;
  for (auto& [name, text] : fx.parts) {
    if (!name.ends_with(".xml")) continue;
    // Puts a line break and two spaces between a closing bracket and a following ofd: start tag:
    // "><ofd:Page" becomes ">", newline, two spaces, "<ofd:Page". Two characters grow to five, and
    // the search goes on at + 3, inside the new spaces, so the next match is a later tag. End tags
    // do not match and stay as they are.
    for (std::size_t at = text.find("><ofd:"); at != std::string::npos; at = text.find("><ofd:", at + 3)) {
      text.replace(at, 2, ">\n  <");
    }
  }
  struct Case {
    const char* what;
    std::function<void(OfdDocument&)> edit;
    std::set<std::string> rewritten;
  };
  // Each set lists the entries whose bytes must differ from the input. The third case shows that
  // the `modified` flag alone rewrites OFD.xml, where the date is stamped; edits made straight to
  // a record, such as the remark, leave that part as stored.
  const Case cases[] = {
      {"nothing", [](OfdDocument&) {}, {}},
      {"pages read, nothing changed", [](OfdDocument& d) { ASSERT_TRUE(d.read_all_pages().has_value()); }, {}},
      {"modification mark only", [](OfdDocument& d) { d.modified = true; }, {"OFD.xml"}},
      {"an image added",
       [](OfdDocument& d) { d.add_document_multimedia("PNG", "new.png", testing::bytes_of("PNG")); },
       {"Doc_0/Document.xml", "Doc_0/DocumentRes.xml", "Doc_0/Res/new.png"}},  // MaxUnitID raised
      {"an object of page 2 deleted",
       [](OfdDocument& d) { ASSERT_TRUE(remove_object(*d.page(1), "5").has_value()); },
       {"Doc_0/Pages/Page_1/Content.xml"}},
      {"an annotation of page 2 changed",
       [](OfdDocument& d) { d.page_annotations(1)->annots[0].remark = "seen"; },
       {"Doc_0/Annots/Page_1/Annotation.xml"}},
      {"a page removed",
       [](OfdDocument& d) { ASSERT_TRUE(d.remove_page(0).has_value()); },
       {"OFD.xml", "Doc_0/Document.xml"}},  // the index names the other page as before
  };
  const auto original = file_entries(fx.build());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OfdDocument doc = open(fx);
    c.edit(doc);
    const fs::path path = dir_ / "out.ofd";
    ASSERT_TRUE(save_package(doc, path).has_value());
    std::set<std::string> rewritten;
    // An entry new to the package counts as rewritten, but one that is gone does not, since only
    // the saved names are walked. That is why the removed page's own part is absent from its
    // expected set.
    for (const auto& [name, data] : file_entries(testing::read_file_bytes(path))) {
      auto it = original.find(name);
      if (it == original.end() || it->second != data) rewritten.insert(name);
    }
    EXPECT_EQ(rewritten, c.rewritten);
  }
}

// A page drawn (read as the renderer reads it) and then changed is written
// from its record, whichever way the change came: an editor command, an
// undo, a redo, or a change made straight to the record the document hands
// out. The page part is laid out as no writer lays it out, so a part copied
// as it was stored would show; the other page, drawn and left alone, is.
TEST_F(SavePackageTest, PagesChangedAfterBeingDrawnAreWrittenFromTheirRecords) {
  const std::string page_name = "Doc_0/Pages/Page_1/Content.xml";
  PackageFixture fx;
  std::string& page_xml = fx.parts[page_name];
  // Adds a second text object, so that a case can delete object 6 while object 5 remains on the
  // page to be moved.
  testing::replace_first(page_xml, "</ofd:Layer>",
                "<ofd:TextObject ID=\"6\" Boundary=\"10 30 50 10\" Font=\"3\" Size=\"5\">"
                "<ofd:TextCode X=\"0\" Y=\"4\">Again</ofd:TextCode></ofd:TextObject>\n  </ofd:Layer>");
  testing::replace_first(page_xml, "<ofd:Content>", "\n  <ofd:Content>");
  // Builds a command that shifts object 5 of the page at position 1 by dx. It makes a new one on
  // each call because execute takes ownership of the command.
  auto move = [](double dx) {
    return std::make_unique<AdjustObjectsCommand>(1, std::vector<std::string>{"5"}, dx, 0, 0, 0, 0);
  };
  struct Case {
    const char* what;
    std::function<void(DocumentEditor&)> edit;
  };
  const Case cases[] = {
      {"an editor command", [&](DocumentEditor& e) { ASSERT_TRUE(e.execute(move(1)).has_value()); }},
      {"an object deleted",
       [](DocumentEditor& e) {
         ASSERT_TRUE(e.execute(std::make_unique<DeleteObjectsCommand>(1, std::vector<std::string>{"6"})).has_value());
       }},
      {"an undo leaving the first of two moves",
       [&](DocumentEditor& e) {
         // Two moves are needed: undoing the second still leaves the shift of 1, so the page
         // differs from the stored one. Undoing a single move would not leave such a difference to
         // look for.
         ASSERT_TRUE(e.execute(move(1)).has_value());
         ASSERT_TRUE(e.execute(move(2)).has_value());
         ASSERT_TRUE(e.undo().has_value());
       }},
      {"a redo",
       [&](DocumentEditor& e) {
         ASSERT_TRUE(e.execute(move(1)).has_value());
         ASSERT_TRUE(e.undo().has_value());
         ASSERT_TRUE(e.redo().has_value());
       }},
      {"a change through page()",
       [](DocumentEditor& e) { ASSERT_TRUE(remove_object(*e.document().page(1), "6").has_value()); }},
      {"a change through read_page()",
       [](DocumentEditor& e) {
         auto page = e.document().read_page(1);
         ASSERT_TRUE(page.has_value());
         (*page)->area.physical_box = "0 0 100 100";
       }},
      {"a page removed, changed and put back",
       [](DocumentEditor& e) {
         // Removing position 1 of two pages leaves one, and add_page appends, so the page returns
         // to position 1 with a new reference. Its old location is then put back by hand, so the
         // changed record is saved under a name the package already has, where a copy of the
         // stored entry would be wrong.
         OfdDocument& d = e.document();
         auto page = d.remove_page(1);
         ASSERT_TRUE(page.has_value());
         ASSERT_TRUE(remove_object(*page, "6").has_value());
         ASSERT_TRUE(d.add_page(std::move(*page)).has_value());
         d.document.pages.page.at(1).base_loc = "Pages/Page_1/Content.xml";
       }},
  };
  const auto original = file_entries(fx.build());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OfdDocument opened = open(fx);
    // Reading through a const reference hands out no record that could be changed, so page 0 can
    // still be copied at the end although it has been read.
    ASSERT_TRUE(std::as_const(opened).read_all_pages().has_value());
    DocumentEditor editor(std::move(opened));
    c.edit(editor);
    OfdDocument& doc = editor.document();
    const Page* page = std::as_const(doc).page(1);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(doc.document.pages.page.at(1).base_loc, "Pages/Page_1/Content.xml");
    const fs::path path = dir_ / "out.ofd";
    ASSERT_TRUE(save_package(doc, path).has_value());
    auto saved = file_entries(testing::read_file_bytes(path));
    // The two checks on this page work together: its bytes are no longer the stored ones, and they
    // are exactly what the current record serialises to.
    EXPECT_NE(saved[page_name], original.at(page_name));
    EXPECT_EQ(saved[page_name], page_text(*page));
    EXPECT_EQ(saved["Doc_0/Pages/Page_0/Content.xml"], original.at("Doc_0/Pages/Page_0/Content.xml"));
  }
}

// A page reference may name its part in another form than the part's entry
// name; the page is still copied as it stands until it changes, and written
// from its record once it has, whether it was read or not.
TEST_F(SavePackageTest, PagesNamedInOtherFormsAreCopiedUntilChanged) {
  const std::string page_name = "Doc_0/Pages/Page_1/Content.xml";
  // The five forms lead to the same entry. Three are relative to Doc_0 and differ in a leading
  // "./" or in backslashes, one has "x/.." cancel out, and one starts from the package root.
  const char* locations[] = {
      "Pages/Page_1/Content.xml",        "./Pages/Page_1/Content.xml",  "Pages\\Page_1\\Content.xml",
      "Pages/x/../Page_1/Content.xml", "/Doc_0/Pages/Page_1/Content.xml",
  };
  auto keys = [](const std::map<std::string, std::string>& entries) {
    std::vector<std::string> out;
    for (const auto& [name, text] : entries) out.push_back(name);
    return out;
  };
  for (const char* location : locations) {
    PackageFixture fx;
    testing::replace_first(fx.parts["Doc_0/Document.xml"], "Pages/Page_1/Content.xml", location);
    testing::replace_first(fx.parts[page_name], "<ofd:Content>", "\n  <ofd:Content>");
    const auto original = file_entries(fx.build());
    // The four combinations keep reading and changing apart: a page that was merely read must
    // still be copied, and one never read before must still be written once it changes.
    for (const bool read : {false, true}) {
      for (const bool change : {false, true}) {
        SCOPED_TRACE(std::string(location) + (read ? " read" : "") + (change ? " changed" : ""));
        OfdDocument doc = open(fx);
        ASSERT_EQ(doc.page_count(), 2u);
        if (read) ASSERT_TRUE(std::as_const(doc).read_all_pages().has_value());
        // In the unread combination this call is what first reads the page.
        if (change) doc.page(1)->area.physical_box = "0 0 100 100";
        const fs::path path = dir_ / "out.ofd";
        ASSERT_TRUE(write_package(doc, path).has_value());
        auto saved = file_entries(testing::read_file_bytes(path));
        // Equal name lists show that the location was reduced to the stored name. A location used
        // as written would add a second entry such as Doc_0/./Pages/Page_1/Content.xml beside the
        // first.
        EXPECT_EQ(keys(saved), keys(original));
        if (change) {
          EXPECT_EQ(saved[page_name], page_text(*std::as_const(doc).page(1)));
        } else {
          EXPECT_EQ(saved[page_name], original.at(page_name));
        }
      }
    }
  }
}

// The annotation index keeps its entries in their order when annotations
// change: an entry naming a file that was never there stays, the entry of a
// removed page goes, a page new to the index comes last.
TEST_F(SavePackageTest, AnnotationIndexEntriesStayWhereTheyStood) {
  PackageFixture fx;
  // The index order, 7, 99, 1, differs on purpose from the page order, where page 1 comes first
  // and page 7 second. An index rebuilt by walking the pages would give 1, 7 and fail.
  fx.parts["Doc_0/Annots/Annotations.xml"] = testing::ofd_part(
      "Annotations",
      "<ofd:Page PageID=\"7\"><ofd:FileLoc>Page_1/Annotation.xml</ofd:FileLoc></ofd:Page>"
      "<ofd:Page PageID=\"99\"><ofd:FileLoc>Page_99/Annotation.xml</ofd:FileLoc></ofd:Page>"
      "<ofd:Page PageID=\"1\"><ofd:FileLoc>Page_0/Annotation.xml</ofd:FileLoc></ofd:Page>");
  fx.parts["Doc_0/Annots/Page_0/Annotation.xml"] = testing::annot_part("a0", "Link");
  struct Case {
    const char* what;
    std::function<void(OfdDocument&)> edit;
    std::vector<std::string> page_ids;  // of the saved index, in order
  };
  auto add_annotation = [](OfdDocument& d, std::size_t page, const char* id) {
    Annotation a;
    a.id = id;
    a.annot_type = "Path";
    a.subtype = "Ink";
    push_annotation(*d.page_annotations(page), a);
  };
  const Case cases[] = {
      {"an annotation changed", [](OfdDocument& d) { d.page_annotations(1)->annots[0].remark = "seen"; },
       {"7", "99", "1"}},
      {"the first page removed", [](OfdDocument& d) { ASSERT_TRUE(d.remove_page(0).has_value()); }, {"7", "99"}},
      {"a page added with an annotation",
       [&](OfdDocument& d) {
         ASSERT_TRUE(d.add_page(new_page("fresh", 100, 50)).has_value());
         // Annotation lists are held by page position, so the list appended here becomes the one
         // at position 2, the place of the page just added.
         d.document.annot_refs->second.emplace_back();
         add_annotation(d, 2, "n1");
       },
       {"7", "99", "1", "11"}},  // the new page's @ID is above MaxUnitID
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OfdDocument doc = open(fx);
    c.edit(doc);
    auto entries = build_package_entries(doc);
    ASSERT_TRUE(entries.has_value()) << entries.error().display();
    const auto& bytes = (*entries)["Doc_0/Annots/Annotations.xml"];
    auto index = from_ofd_xml<Annotations>(std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(index.has_value());
    std::vector<std::string> ids;
    // The dash keeps an entry without a PageID visible in the list instead of letting it pass
    // unnoticed.
    for (const auto& ref : index->pages) ids.push_back(ref.page_id.value_or("-"));
    EXPECT_EQ(ids, c.page_ids);
  }
}

TEST_F(SavePackageTest, FailedSaveLeavesTheOldFileWhole) {
  const fs::path target = dir_ / "old.ofd";
  // The temporary stream closes at the end of this statement, so the old content is on disk before
  // the save begins.
  std::ofstream(target) << "OLD";
  OfdDocument unwritable = open(PackageFixture());
  unwritable.ofd.doc_body.doc_root.value.clear();  // a root part the writer refuses
  auto conversion = save_package(unwritable, target);
  ASSERT_FALSE(conversion.has_value());
  EXPECT_EQ(conversion.error().kind(), OfdError::Kind::kConversion);
  EXPECT_EQ(testing::read_file_bytes(target), testing::bytes_of("OLD"));

  OfdDocument good = open(PackageFixture());
  // The second failure comes at a later stage: the parts serialise well, but the target is a
  // directory, which the archive cannot replace. The earlier file lies inside that directory and
  // must survive this as well.
  auto to_dir = save_package(good, dir_);
  EXPECT_FALSE(to_dir.has_value());
  EXPECT_TRUE(fs::is_directory(dir_));
  EXPECT_EQ(testing::read_file_bytes(target), testing::bytes_of("OLD"));
}

// A reference to a file outside the package (which no entry can name) costs
// only that entry: the save succeeds, the reference stays as written, and
// the report names what was left out, as does an entry of the package
// whose own name climbs out of it.
TEST_F(SavePackageTest, ReferencesLeavingThePackageAreKeptAndReported) {
  PackageFixture fx;
  // Media files here are resolved from Doc_0/Res. Two of the four ".." steps reach the package
  // root and the other two climb beyond it, so no entry name can stand for the file.
  testing::replace_first(fx.parts["Doc_0/DocumentRes.xml"], "</ofd:MultiMedias>",
                      "<ofd:MultiMedia ID=\"6\" Type=\"Image\"><ofd:MediaFile>../../../../x.png"
                      "</ofd:MediaFile></ofd:MultiMedia></ofd:MultiMedias>");
  testing::ZipBuilder zip;
  for (const auto& [name, text] : fx.parts) zip.add(name, text);
  zip.add("../evil.txt", "outside");
  auto opened = open_package(zip.build());
  ASSERT_TRUE(opened.has_value()) << opened.error().display();
  OfdDocument& doc = *opened;

  // The same document is saved twice, the second time with a page changed. The report must be the
  // same both times, so names left out by the first save may not pile up in the second.
  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "edited" : "unedited");
    if (edited) add_object(*doc.page(0), doc.page(0)->content->layers[0].objects[0]);
    auto saved = save_package(doc, dir_ / "out.ofd");
    ASSERT_TRUE(saved.has_value()) << saved.error().display();
    // The order is part of the check: the location named by a resource record comes before the
    // package's own stray entry. The first is given as joined, with its ".." steps not reduced.
    EXPECT_EQ(saved->left_out, (std::vector<std::string>{"Doc_0/Res/../../../../x.png", "../evil.txt"}));
    EXPECT_EQ(saved->summary(),
              "Saved without 2 files named outside the package: Doc_0/Res/../../../../x.png, ../evil.txt");

    auto entries = read_zip_entries(testing::read_file_bytes(dir_ / "out.ofd"));
    ASSERT_TRUE(entries.has_value());
    for (const auto& e : *entries) EXPECT_EQ(e.name.find(".."), std::string::npos) << e.name;
    auto reopened = open_package(testing::read_file_bytes(dir_ / "out.ofd"));
    ASSERT_TRUE(reopened.has_value());
    EXPECT_EQ(reopened->find_multimedia("6")->media_file, "../../../../x.png");
  }
  EXPECT_TRUE(SaveReport{}.summary().empty());
}

}  // namespace
}  // namespace ofd
