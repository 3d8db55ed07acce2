/*
 * Runs the add, delete and adjust commands against a small fixture document and compares the page,
 * resources and annotations after execute, undo and redo. Some tests call a command directly, to
 * read its state or its error; others go through DocumentEditor, to cover redo as well. The
 * resource test also saves and reopens the package, since a part must survive in the file and not
 * only in memory. Expected IDs, boxes and transforms are literal values that depend on the
 * fixture's contents, so a change to the fixture means working them out again.
 */
#include "ofd/editor/object_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ofd/document/open_package.h"
#include "ofd/document/save_package.h"
#include "ofd/editor/document_editor.h"
#include "ofd/editor/internal/document_access.h"
#include "ofd/content_ops/page_annot_ops.h"
#include "ofd/content_ops/page_ops.h"
#include "ofd/editor/testing/editor_fixture.h"
#include "ofd/package/testing/sample_file.h"
#include "ofd/package/zip_reader.h"

namespace ofd {
namespace {

// Reads the first layer without checks, so the page must exist and have content with at least one
// layer.
std::vector<std::string> first_layer_ids(OfdDocument& document, std::size_t page) {
  std::vector<std::string> ids;
  for (const ContentObject& object : internal::page_at(document, page)->content->layers[0].objects) {
    ids.push_back(object.id());
  }
  return ids;
}

// Without a font name, execute registers no font and leaves the object's font ID alone; with one,
// it looks up or adds a public font.
TextObject text_object(std::string id, std::optional<std::string> font_name = std::nullopt) {
  TextObject text;
  text.id = std::move(id);
  text.boundary = "1 1 10 10";
  text.font.font_name = std::move(font_name);
  text.text_codes.emplace_back();
  text.text_codes.back().text = "new";
  return text;
}

ImageObject inserted_image() {
  ImageObject image;
  image.id = "image_1000_abcd";
  image.boundary = "0 0 30 20";
  image.image_name = "photo.jpeg";
  // Execute copies these characters one by one into the media entry without decoding them, so the
  // field holds raw bytes here and the entry is expected to hold 1, 2, 3.
  image.image_base64 = std::string("\x01\x02\x03", 3);
  return image;
}

// The fixture's MaxUnitID is 50 and no identifier is above it.
TEST(AddObjectCommand, GivesADocumentUniqueIdAndUndoRedoReuseIt) {
  DocumentEditor editor(testing::open_fixture());
  ASSERT_TRUE(editor.add_object(0, text_object("text_1000_abcd")));
  // The description is built from the object the command holds, so after execute it shows the new
  // number and not "text_1000_abcd".
  EXPECT_EQ(editor.last_command()->description(), "添加对象 51");
  EXPECT_EQ(first_layer_ids(editor.document(), 0), (std::vector<std::string>{"0", "1", "51"}));
  EXPECT_EQ(editor.document().document.common_data.max_unit_id, 51u);

  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(first_layer_ids(editor.document(), 0), (std::vector<std::string>{"0", "1"}));
  // The command remembers that its object already has an identifier, so running it again skips the
  // numbering and the object returns as "51".
  ASSERT_TRUE(editor.redo());
  EXPECT_EQ(first_layer_ids(editor.document(), 0), (std::vector<std::string>{"0", "1", "51"}));
}

// A MaxUnitID below the identifiers in use (in any layer, inside composites)
// does not bring them back.
TEST(AddObjectCommand, NewIdIsAboveEveryIdInUse) {
  OfdDocument document = testing::open_fixture();
  Page& page = *internal::page_at(document, 0);
  CompositeObject group;
  group.id = "g";
  group.boundary = "0 0 1 1";
  // Nested in a composite on the second layer and above the declared maximum of 50, so "71" comes
  // out only if the search covers every layer and goes into composites.
  group.objects.push_back(testing::path_object("70"));
  page.content->layers[1].objects.push_back(group);

  AddObjectCommand add(0, testing::path_object("path_1", "0 0 1 1"));
  ASSERT_TRUE(add.execute(document));
  EXPECT_EQ(add.object().id(), "71");
  AddObjectCommand again(0, testing::path_object("path_2", "0 0 1 1"));
  ASSERT_TRUE(again.execute(document));
  // Each command numbers its own object. With 71 now in use the second gets 72, and the document's
  // maximum follows.
  EXPECT_EQ(again.object().id(), "72");
  EXPECT_EQ(document.document.common_data.max_unit_id, 72u);
}

TEST(AddObjectCommand, CompositeKeepsItsId) {
  OfdDocument document = testing::open_fixture();
  CompositeObject group;
  group.id = "group_7";
  group.boundary = "0 0 5 5";
  AddObjectCommand add(1, group);
  ASSERT_TRUE(add.execute(document));
  // Execute leaves a composite's ID out of the numbering, so the object is found, and later
  // removed by undo, under the ID the caller gave it.
  EXPECT_NE(find_object(*internal::page_at(document, 1), "group_7"), nullptr);
  ASSERT_TRUE(add.undo(document));
  EXPECT_EQ(find_object(*internal::page_at(document, 1), "group_7"), nullptr);
}

TEST(AddObjectCommand, RegistersImageBytesAndFontName) {
  OfdDocument document = testing::open_fixture();
  AddObjectCommand add_image(0, inserted_image());
  ASSERT_TRUE(add_image.execute(document));
  // Read from the command, because execute writes the resource ID into the object it holds before
  // adding that object to the page.
  const auto& image = *add_image.object().get_if<ImageObject>();
  const MultiMedia* media = document.find_multimedia(image.resource_id);
  ASSERT_NE(media, nullptr);
  EXPECT_NE(image.resource_id, "20");
  // The format is what follows the last dot of the image name: "photo.jpeg" gives "jpeg", while
  // the file name is kept whole.
  EXPECT_EQ(media->format, "jpeg");
  EXPECT_EQ(media->media_file, "photo.jpeg");
  EXPECT_EQ(media->data, (std::vector<std::uint8_t>{1, 2, 3}));

  // A font of the same family and name serves; another name gets a font
  // entry of its own, never the table's first font.
  AddObjectCommand add_kai(0, text_object("t", "KaiTi"));
  ASSERT_TRUE(add_kai.execute(document));
  EXPECT_EQ(add_kai.object().get_if<TextObject>()->font.font_id, "3");
  AddObjectCommand add_text(0, text_object("t", "SimSun"));
  ASSERT_TRUE(add_text.execute(document));
  const std::string& font_id = add_text.object().get_if<TextObject>()->font.font_id;
  EXPECT_NE(font_id, "3");
  ASSERT_NE(document.find_font(font_id), nullptr);
  EXPECT_EQ(document.find_font(font_id)->family_name, "SimSun");
  EXPECT_EQ(document.find_font(font_id)->font_name, "SimSun");
}

// A document without the resource part an image or a font goes in gets one,
// named in CommonData; undo takes it away again, redo brings it back, and
// the saved package holds it.
TEST(AddObjectCommand, AddsAMissingResourcePartForTheObject) {
  // The two member pointers choose which resource part and which location text a case looks at, so
  // one loop body serves both kinds. In `document.*c.part` the dot binds tighter than `.*`, so
  // c.part is read first and then applied to the document.
  struct Case {
    const char* name;
    testing::FixtureOptions options;
    ContentObject object;
    std::optional<Res> OfdDocument::*part;
    std::string CommonData::*location;
    const char* want_location;
  };
  const std::vector<Case> cases = {
      {"image", {.document_res = false}, inserted_image(), &OfdDocument::document_res,
       &CommonData::document_res, "DocumentRes.xml"},
      {"font", {.public_res = false}, text_object("t", "SimSun"), &OfdDocument::public_res,
       &CommonData::public_res, "PublicRes.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentEditor editor(testing::open_fixture(c.options));
    OfdDocument& document = editor.document();
    // Undo has to restore the text that stood here, so it is recorded rather than assumed to be
    // empty.
    const std::string location_before = document.document.common_data.*c.location;
    ASSERT_FALSE(document.*c.part);
    ASSERT_TRUE(editor.add_object(0, c.object));
    ASSERT_TRUE(document.*c.part);
    EXPECT_EQ(document.document.common_data.*c.location, c.want_location);

    ASSERT_TRUE(editor.undo());
    EXPECT_FALSE(document.*c.part);
    EXPECT_EQ(document.document.common_data.*c.location, location_before);
    // The image bytes or font name are still in the command's object, so redo registers them again
    // and makes the part a second time.
    ASSERT_TRUE(editor.redo());
    ASSERT_TRUE(document.*c.part);

    // Taken after the redo, since undo and redo erase and append elements and an earlier reference
    // would not survive that. The object is last because adding appends.
    const ContentObject& added = internal::page_at(document, 0)->content->layers[0].objects.back();
    const auto path = std::filesystem::path(::testing::TempDir()) / "added_part.ofd";
    ASSERT_TRUE(save_package(document, path));
    auto reopened = open_package(testing::read_file_bytes(path));
    // Deleted before the assertions, so a failed reopen leaves no file behind; the package was
    // opened from bytes already in memory.
    std::filesystem::remove(path);
    ASSERT_TRUE(reopened) << reopened.error().display();
    ASSERT_TRUE((*reopened).*c.part);
    const ContentObject* found = find_object(*reopened->page(0), added.id());
    ASSERT_NE(found, nullptr);
    if (const auto* image = found->get_if<ImageObject>()) {
      const MultiMedia* media = reopened->find_multimedia(image->resource_id);
      ASSERT_NE(media, nullptr);
      EXPECT_EQ(media->data, (std::vector<std::uint8_t>{1, 2, 3}));
    } else {
      // Whatever is not an image is taken to be text, which holds for the two cases above. A case
      // with another kind of object needs its own branch, or get_if returns null here.
      const RFont* font = reopened->find_font(found->get_if<TextObject>()->font.font_id);
      ASSERT_NE(font, nullptr);
      EXPECT_EQ(font->font_name, "SimSun");
    }
  }
}

// A location the package already uses for something else is not taken over.
TEST(AddObjectCommand, NewResourcePartAvoidsNamesInUse) {
  testing::ZipBuilder zip;
  auto entries = read_zip_entries(testing::fixture_package({.document_res = false}), ZipLimits{});
  ASSERT_TRUE(entries);
  for (const auto& [name, bytes] : *entries) {
    std::string text(bytes.begin(), bytes.end());
    if (name == "Doc_0/Document.xml") {
      const std::string reference = "<ofd:DocumentRes>DocumentRes.xml</ofd:DocumentRes>";
      // The fixture's Document.xml names the part even when the option leaves the part out. The
      // text must match exactly: if find returned npos, erase would throw.
      text.erase(text.find(reference), reference.size());
    }
    zip.add(name, text);
  }
  zip.add("Doc_0/DocumentRes.xml", "not a part this document names");
  auto document = open_package(zip.build());
  ASSERT_TRUE(document) << document.error().display();
  // Makes sure the reference is really gone, so the new name below results from the occupied file
  // name and not from a location the document already had.
  ASSERT_EQ(document->document.common_data.document_res, "");
  AddObjectCommand add(0, inserted_image());
  ASSERT_TRUE(add.execute(*document));
  EXPECT_EQ(document->document.common_data.document_res, "DocumentRes_2.xml");
}

TEST(AddObjectCommand, FailureLeavesTheDocumentUnchanged) {
  struct Case {
    const char* name;
    testing::FixtureOptions options;
    std::size_t page;
    ContentObject object;
    EditError error;
  };
  // Both cases bring an image, which would be registered if the page were found. The second would
  // also show a part created ahead of the page check, as the document starts without one.
  const std::vector<Case> cases = {
      {"page past the end", {}, 3, inserted_image(), EditError::page_not_found()},
      {"page past the end, no resource part", {.document_res = false}, 3, inserted_image(),
       EditError::page_not_found()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OfdDocument document = testing::open_fixture(c.options);
    // A second opening of the same fixture serves as the baseline, independent of the document the
    // command works on.
    const OfdDocument before = testing::open_fixture(c.options);
    AddObjectCommand add(c.page, c.object);
    EXPECT_EQ(add.execute(document), std::unexpected(c.error));
    EXPECT_TRUE(document.document_res == before.document_res);
    EXPECT_TRUE(document.public_res == before.public_res);
    for (std::size_t p = 0; p < internal::page_count(document); ++p) {
      EXPECT_TRUE(*internal::page_at(document, p) == *before.page(p));
    }
  }
}

TEST(DeleteObjectsCommand, SkipsMissingIdsAndUndoAppendsToFirstLayer) {
  DocumentEditor editor(testing::open_fixture());
  auto command = std::make_unique<DeleteObjectsCommand>(
      0, std::vector<std::string>{"5", "0", "missing"});
  // The editor owns the command after the move. This pointer is for reading results only, and is
  // used while the editor still holds the command as its last edit.
  const DeleteObjectsCommand* deleting = command.get();
  ASSERT_TRUE(editor.execute(std::move(command)));
  // The description counts the IDs asked for, 3, while removed() holds the 2 that were found.
  EXPECT_EQ(deleting->description(), "删除 3 个对象");
  ASSERT_EQ(deleting->removed().size(), 2u);
  EXPECT_EQ(first_layer_ids(editor.document(), 0), (std::vector<std::string>{"1"}));
  EXPECT_TRUE(internal::page_at(editor.document(), 0)->content->layers[1].objects.empty());

  ASSERT_TRUE(editor.undo());
  // Undo follows the removal order, "5" before "0", and puts both behind "1". So "5", which came
  // from the second layer, is now in the first.
  EXPECT_EQ(first_layer_ids(editor.document(), 0), (std::vector<std::string>{"1", "5", "0"}));
  ASSERT_TRUE(editor.redo());
  // Lookup goes by ID through all layers, so the redo finds "5" in its new place.
  EXPECT_EQ(first_layer_ids(editor.document(), 0), (std::vector<std::string>{"1"}));
}

struct AdjustCase {
  const char* name;
  const char* id;
  double dx, dy, dw, dh;
  const char* box_after;
  const char* ctm_after;
};

// The visitor must return the same type for every kind of object, so this compiles only while each
// has a `ctm` of type optional Matrix.
std::optional<Matrix> ctm_of(const ContentObject& object) {
  return std::visit([](const auto& r) { return r.ctm; }, object.value);
}

TEST(AdjustObjectsCommand, MovesAndResizesKeepingTheLook) {
  // For the text resize, the box goes from 50 by 40 to 100 by 20, so the factors are 2 and 0.5.
  // They apply to the offsets too: "2 0 0 2 1 1" becomes "4 0 0 1 2 0.5". The path goes from 40 by
  // 20 to 80 by 40, a factor of 2 both ways.
  const std::vector<AdjustCase> cases = {
      // An image is drawn into the unit square: its transform is its size.
      {"image move", "5", 5, -5, 0, 0, "15 5 50 40", "50 0 0 40 0 0"},
      {"image resize", "5", 5, -5, 10, 10, "15 5 60 50", "60 0 0 50 0 0"},
      // Text and paths are drawn in box units: a move keeps the transform.
      {"text move", "0", 3, 4, 0, 0, "13 14 50 40", "2 0 0 2 1 1"},
      {"path move", "1", -1, 0, 0, 0, "19 20 40 20", "1 0 0 1 0 0"},
      // A resize scales it by new size over old size.
      {"text resize", "0", 0, 0, 50, -20, "10 10 100 20", "4 0 0 1 2 0.5"},
      {"path resize", "1", 0, 0, 40, 20, "20 20 80 40", "2 0 0 2 0 0"},
  };
  for (const AdjustCase& c : cases) {
    SCOPED_TRACE(c.name);
    OfdDocument document = testing::open_fixture();
    Page& page = *internal::page_at(document, 0);
    // A copy, because execute changes the object in place and a reference would show the changed
    // state.
    const ContentObject original = *find_object(page, c.id);
    AdjustObjectsCommand adjust(0, {c.id}, c.dx, c.dy, c.dw, c.dh, 0);
    ASSERT_TRUE(adjust.execute(document));
    const ContentObject& moved = *find_object(page, c.id);
    EXPECT_EQ(moved.box()->to_string(), c.box_after);
    ASSERT_TRUE(ctm_of(moved));
    EXPECT_EQ(ctm_of(moved)->to_string(), c.ctm_after);

    ASSERT_TRUE(adjust.undo(document));
    // Compares the whole record: undo writes the saved object back instead of applying the deltas
    // in reverse, which could leave rounding differences.
    EXPECT_TRUE(*find_object(page, c.id) == original);
  }
}

TEST(AdjustObjectsCommand, UndoRestoresExactlyEvenPastTheMinimumSize) {
  OfdDocument document = testing::open_fixture();
  Page& page = *internal::page_at(document, 0);
  const ContentObject original = *find_object(page, "1");
  // Shrinking below zero and back must not clamp to a minimum size.
  AdjustObjectsCommand adjust(0, {"1", "1"}, 0, 0, -100, -100, 0);
  // Listing "1" twice adjusts the same object again from its new state. The first pass computes
  // -60 by -80 from the 40 by 20 box. Undo writes the saved records back newest first, so the
  // untouched one is written last.
  ASSERT_TRUE(adjust.execute(document));
  ASSERT_TRUE(adjust.undo(document));
  EXPECT_TRUE(*find_object(page, "1") == original);
}

TEST(AdjustObjectsCommand, MovesAnnotationsSharingTheIdAndRestoresThem) {
  OfdDocument document = testing::open_fixture();
  // The reference stays good through execute and undo, which assign to annotations in place and
  // neither add nor remove any.
  PageAnnot& list = *internal::annotation_list(document, 0);
  list.annots[1].appearance.reset();  // a2 has no appearance
  // Copied after the appearance is dropped, so the final comparison also expects a2 to come back
  // without one.
  const PageAnnot before = list;
  AdjustObjectsCommand adjust(0, {"a1", "a2", "0"}, 1, 2, 3, 4, 0);
  ASSERT_TRUE(adjust.execute(document));
  // The deltas 1, 2, 3, 4 are added to x, y, width and height, so the box was 0 0 10 10 before.
  EXPECT_EQ(list.annots[0].appearance->boundary, "1 2 13 14");
  // With no appearance there is no box to change, and execute must not create one.
  EXPECT_FALSE(list.annots[1].appearance);
  // The one ID list is used for both objects and annotations, so "0" moves as an object in the
  // same call that moves a1.
  EXPECT_EQ(find_object(*internal::page_at(document, 0), "0")->box()->to_string(), "11 12 53 44");
  ASSERT_TRUE(adjust.undo(document));
  EXPECT_TRUE(list == before);
}

TEST(AdjustObjectsCommand, SkipsAnUnreadableBox) {
  OfdDocument document = testing::open_fixture();
  Page& page = *internal::page_at(document, 0);
  // The third number cannot be read, so box() gives an error and execute passes over the object
  // without failing.
  std::get<PathObject>(find_object(page, "1")->value).boundary = "1 2 three";
  AdjustObjectsCommand adjust(0, {"1", "0"}, 1, 1, 0, 0, 0);
  ASSERT_TRUE(adjust.execute(document));
  // Compares the raw text, as this box cannot be parsed. "1" is listed first, so the check on "0"
  // below shows that the loop went on after it.
  EXPECT_EQ(std::get<PathObject>(find_object(page, "1")->value).boundary, "1 2 three");
  EXPECT_EQ(find_object(page, "0")->box()->to_string(), "11 11 50 40");
}

TEST(ObjectCommands, PageChecks) {
  OfdDocument document = testing::open_fixture();
  const auto not_found = std::unexpected(EditError::page_not_found());
  DeleteObjectsCommand del(7, {"0"});
  EXPECT_EQ(del.execute(document), not_found);
  // This command has never been executed; undo looks up the page before anything else, so the
  // error is the same.
  EXPECT_EQ(del.undo(document), not_found);
  AdjustObjectsCommand adjust(3, {"0"}, 1, 1, 1, 1, 0);
  EXPECT_EQ(adjust.execute(document), not_found);
  AddObjectCommand add(0, testing::path_object("p", "0 0 1 1"));
  ASSERT_TRUE(add.execute(document));
  ASSERT_TRUE(add.undo(document));
  // The page is there but the first undo already took the object out, so the error is about the
  // operation and not the page.
  EXPECT_EQ(add.undo(document), std::unexpected(EditError::invalid_operation()));
}

}  // namespace
}  // namespace ofd
