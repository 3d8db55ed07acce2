// Small packages built to cost much work: each is a few kilobytes to a few
// hundred kilobytes that once took minutes or gigabytes to open, draw or
// save. Made here rather than stored, for the hostile-package benchmark.
#ifndef BENCH_HOSTILE_PACKAGES_H_
#define BENCH_HOSTILE_PACKAGES_H_

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ofd/document/placeholder_image.h"
#include "ofd/package/testing/zip_builder.h"

namespace bench {

struct HostilePackage {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

inline std::string ofd_xml_part(const std::string& root, const std::string& body) {
  const std::string name = root.substr(0, root.find(' '));
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ofd:" + root +
         " xmlns:ofd=\"http://www.ofdspec.org/2016\">" + body + "</ofd:" + name + ">";
}

// A one-page package around `page_content` (the Content element's layers)
// and `res_body` (the public resources' children), with any extra entries.
inline ofd::testing::ZipBuilder hostile_skeleton(const std::string& page_content, const std::string& res_body) {
  ofd::testing::ZipBuilder zip;
  zip.add("OFD.xml", ofd_xml_part("OFD Version=\"1.0\"",
                                  "<ofd:DocBody><ofd:DocInfo><ofd:DocID>hostile</ofd:DocID></ofd:DocInfo>"
                                  "<ofd:DocRoot>Doc_0/Document.xml</ofd:DocRoot></ofd:DocBody>"));
  zip.add("Doc_0/Document.xml",
          ofd_xml_part("Document", "<ofd:CommonData><ofd:PhysicalBox>0 0 210 297</ofd:PhysicalBox>"
                                   "<ofd:PublicRes>PublicRes.xml</ofd:PublicRes><ofd:MaxUnitID>9</ofd:MaxUnitID>"
                                   "</ofd:CommonData><ofd:Pages><ofd:Page ID=\"1\" "
                                   "BaseLoc=\"Pages/Page_0/Content.xml\"/></ofd:Pages>"));
  zip.add("Doc_0/PublicRes.xml", ofd_xml_part("Res BaseLoc=\"Res\"", res_body));
  zip.add("Doc_0/Pages/Page_0/Content.xml",
          ofd_xml_part("Page", "<ofd:Area><ofd:PhysicalBox>0 0 210 297</ofd:PhysicalBox></ofd:Area>"
                               "<ofd:Content>" + page_content + "</ofd:Content>"));
  return zip;
}

// 100,000 placements of a graphic unit holding a 2,000-segment path.
inline HostilePackage composite_placements() {
  std::string path = "M 0 0";
  for (int i = 0; i < 2000; ++i) path += i % 2 ? " L 10 10" : " L 0 10";
  const std::string res = "<ofd:CompositeGraphicUnits><ofd:CompositeGraphicUnit ID=\"2\" Width=\"10\" Height=\"10\">"
                          "<ofd:Content><ofd:PathObject ID=\"3\" Boundary=\"0 0 10 10\" Stroke=\"true\">"
                          "<ofd:AbbreviatedData>" + path + "</ofd:AbbreviatedData></ofd:PathObject>"
                          "</ofd:Content></ofd:CompositeGraphicUnit></ofd:CompositeGraphicUnits>";
  std::string layer = "<ofd:Layer ID=\"4\">";
  for (int i = 0; i < 100000; ++i) {
    layer += "<ofd:CompositeObject ID=\"5\" Boundary=\"10 10 10 10\" ResourceID=\"2\"/>";
  }
  layer += "</ofd:Layer>";
  return {"composite_placements", hostile_skeleton(layer, res).build()};
}

// A @Relative chain of 50,000 drawing parameters, named by 5,000 paths
// from its far end.
inline HostilePackage relative_chain() {
  std::string res = "<ofd:DrawParams><ofd:DrawParam ID=\"10\" LineWidth=\"0.5\"/>";
  for (int i = 11; i < 50010; ++i) {
    res += "<ofd:DrawParam ID=\"" + std::to_string(i) + "\" Relative=\"" + std::to_string(i - 1) + "\"/>";
  }
  res += "</ofd:DrawParams>";
  std::string layer = "<ofd:Layer ID=\"4\">";
  for (int i = 0; i < 5000; ++i) {
    layer += "<ofd:PathObject ID=\"5\" Boundary=\"0 0 10 10\" DrawParam=\"" + std::to_string(50009 - i % 50) +
             "\"><ofd:AbbreviatedData>M 0 0 L 10 10</ofd:AbbreviatedData></ofd:PathObject>";
  }
  layer += "</ofd:Layer>";
  return {"relative_chain", hostile_skeleton(layer, res).build()};
}

// Composite objects nested 3,000 deep, beyond what the reader models: the
// levels below are kept as written.
inline HostilePackage nested_composites() {
  std::string open, close;
  for (int i = 0; i < 3000; ++i) {
    open += "<ofd:CompositeObject ID=\"5\" Boundary=\"0 0 10 10\" ResourceID=\"2\"><ofd:Boundary>0 0 1 1</ofd:Boundary>";
    close += "</ofd:CompositeObject>";
  }
  const std::string layer = "<ofd:Layer ID=\"4\">" + open +
                            "<ofd:PathObject ID=\"6\" Boundary=\"0 0 1 1\"><ofd:AbbreviatedData>M 0 0 L 1 1"
                            "</ofd:AbbreviatedData></ofd:PathObject>" + close + "</ofd:Layer>";
  return {"nested_composites", hostile_skeleton(layer, "").build()};
}

// An entry of `head`, `repeat` copies of `step` and `tail`, deflated as one
// stream without the whole ever being held.
inline ofd::testing::RawZipEntry repeated_entry(std::string name, std::string_view head, std::string_view step,
                                                std::uint64_t repeat, std::string_view tail) {
  std::string block;
  for (int i = 0; i < 1024; ++i) block += step;
  std::vector<std::uint8_t> payload;
  z_stream zs{};
  deflateInit2(&zs, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  std::uint32_t crc = crc32(0L, Z_NULL, 0);
  std::uint64_t size = 0;
  std::uint8_t buf[1 << 16];
  auto feed = [&](std::string_view data, int flush) {
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    size += data.size();
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    int rc;
    do {
      zs.next_out = buf;
      zs.avail_out = sizeof buf;
      rc = deflate(&zs, flush);
      payload.insert(payload.end(), buf, buf + (sizeof buf - zs.avail_out));
    } while (zs.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
  };
  feed(head, Z_NO_FLUSH);
  for (std::uint64_t r = 0; r < repeat / 1024; ++r) feed(block, Z_NO_FLUSH);
  for (std::uint64_t r = 0; r < repeat % 1024; ++r) feed(step, Z_NO_FLUSH);
  feed(tail, Z_FINISH);
  deflateEnd(&zs);
  ofd::testing::RawZipEntry entry;
  entry.name = std::move(name);
  entry.payload = std::move(payload);
  entry.method = 8;
  entry.crc = crc;
  entry.size = static_cast<std::uint32_t>(size);
  return entry;
}

// A page part that inflates to 200 MiB: one path whose data repeats.
inline HostilePackage inflating_page() {
  ofd::testing::ZipBuilder zip = hostile_skeleton("", "");
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ofd:Page xmlns:ofd=\"http://www.ofdspec.org/2016\">"
      "<ofd:Area><ofd:PhysicalBox>0 0 210 297</ofd:PhysicalBox></ofd:Area><ofd:Content><ofd:Layer ID=\"4\">"
      "<ofd:PathObject ID=\"5\" Boundary=\"0 0 10 10\"><ofd:AbbreviatedData>M 0 0";
  const std::string tail = "</ofd:AbbreviatedData></ofd:PathObject></ofd:Layer></ofd:Content></ofd:Page>";
  const std::string step = " L 1 1 L 2 2 L 3 3 L 4 4 L 5 5 L 6 6 L 7 7 L 8 8 L 9 9 L 0 0 ";  // 64 bytes
  const std::uint64_t repeat = (std::uint64_t{200} << 20) / step.size();
  // Replaces the skeleton's page: the later entry of one name wins.
  zip.add_raw(repeated_entry("Doc_0/Pages/Page_0/Content.xml", head, step, repeat, tail));
  return {"inflating_page", zip.build()};
}

// A drawing parameter with a 100,000-entry dash pattern stroking one path.
inline HostilePackage long_dash_pattern() {
  std::string dashes;
  for (int i = 0; i < 100000; ++i) dashes += i ? " 0.5" : "0.5";
  const std::string res = "<ofd:DrawParams><ofd:DrawParam ID=\"10\" DashPattern=\"" + dashes +
                          "\"/></ofd:DrawParams>";
  const std::string layer = "<ofd:Layer ID=\"4\"><ofd:PathObject ID=\"5\" Boundary=\"0 0 200 200\" "
                            "DrawParam=\"10\"><ofd:AbbreviatedData>M 0 0 L 200 200 L 0 200 L 200 0"
                            "</ofd:AbbreviatedData></ofd:PathObject></ofd:Layer>";
  return {"long_dash_pattern", hostile_skeleton(layer, res).build()};
}

// 300 directory records sharing the local entry of one 200 KB file.
inline HostilePackage shared_local_entry() {
  ofd::testing::ZipBuilder zip = hostile_skeleton("<ofd:Layer ID=\"4\"/>", "");
  std::string noise;
  std::uint32_t x = 1;
  for (int i = 0; i < 200000; ++i) {
    x = x * 1103515245 + 12345;
    noise += static_cast<char>(x >> 24);
  }
  zip.add("Doc_0/Attachs/data.bin", noise, ofd::testing::ZipMethod::kStore);
  const std::size_t first = 4;
  for (int i = 0; i < 300; ++i) {
    ofd::testing::RawZipEntry copy = zip.last();
    copy.name = "Doc_0/Attachs/copy" + std::to_string(i) + ".bin";
    copy.shares_data_of = first;
    zip.add_raw(std::move(copy));
  }
  return {"shared_local_entry", zip.build()};
}

// Composite objects nested 300,000 deep, each level of the standard's form
// (its box an attribute, which the model does not read): a nest past the
// bound is kept as written once, by its outermost object.
inline HostilePackage deep_standard_composites() {
  const std::string open = "<ofd:CompositeObject ID=\"5\" Boundary=\"0 0 1 1\">";
  const std::string close = "</ofd:CompositeObject>";
  std::string layer = "<ofd:Layer ID=\"4\">";
  for (int i = 0; i < 300000; ++i) layer += open;
  layer += "<ofd:PathObject ID=\"6\" Boundary=\"0 0 1 1\"><ofd:AbbreviatedData>M 0 0 L 1 1</ofd:AbbreviatedData>"
           "</ofd:PathObject>";
  for (int i = 0; i < 300000; ++i) layer += close;
  layer += "</ofd:Layer>";
  return {"deep_standard_composites", hostile_skeleton(layer, "").build()};
}

// 256 composite objects of the standard's form, each in the one before,
// around a path of 21 MB of data: every level fails to read, and the nest is
// kept as written once, by the outermost level.
inline HostilePackage failing_composites() {
  std::string layer = "<ofd:Layer ID=\"4\">";
  for (int i = 0; i < 256; ++i) layer += "<ofd:CompositeObject ID=\"5\" Boundary=\"0 0 1 1\">";
  layer += "<ofd:PathObject ID=\"6\" Boundary=\"0 0 1 1\"><ofd:AbbreviatedData>M 0 0";
  for (int i = 0; i < 3'500'000; ++i) layer += " L 1 1";
  layer += "</ofd:AbbreviatedData></ofd:PathObject>";
  for (int i = 0; i < 256; ++i) layer += "</ofd:CompositeObject>";
  layer += "</ofd:Layer>";
  return {"failing_composites", hostile_skeleton(layer, "").build()};
}

// A million drawing parameters, plain or each relative to the one before:
// past the bound on a resource part's resources.
inline std::string million_draw_params(bool chained) {
  std::string res = "<ofd:DrawParams>";
  for (int i = 10; i < 1'000'010; ++i) {
    res += "<ofd:DrawParam ID=\"" + std::to_string(i) + "\"";
    res += chained && i > 10 ? " Relative=\"" + std::to_string(i - 1) + "\"/>" : " LineWidth=\"0.5\"/>";
  }
  return res + "</ofd:DrawParams>";
}
inline std::string path_with_draw_param(int id) {
  return "<ofd:Layer ID=\"4\"><ofd:PathObject ID=\"5\" Boundary=\"0 0 10 10\" DrawParam=\"" + std::to_string(id) +
         "\"><ofd:AbbreviatedData>M 0 0 L 10 10</ofd:AbbreviatedData></ofd:PathObject></ofd:Layer>";
}
inline HostilePackage many_draw_params() {
  return {"many_draw_params", hostile_skeleton(path_with_draw_param(1'000'009), million_draw_params(false)).build()};
}
inline HostilePackage long_draw_param_chain() {
  return {"long_draw_param_chain",
          hostile_skeleton(path_with_draw_param(1'000'009), million_draw_params(true)).build()};
}

// An image resource whose file inflates to 255 MiB (a one-pixel PNG, then
// zeros), drawn once: left unread, since it passes the bound on a resource
// file, and copied as stored by the save.
inline HostilePackage large_image_file() {
  const std::string res = "<ofd:MultiMedias><ofd:MultiMedia ID=\"20\" Type=\"Image\" Format=\"PNG\">"
                          "<ofd:MediaFile>big.png</ofd:MediaFile></ofd:MultiMedia></ofd:MultiMedias>";
  const std::string layer = "<ofd:Layer ID=\"4\"><ofd:ImageObject ID=\"5\" Boundary=\"0 0 10 10\" "
                            "CTM=\"10 0 0 10 0 0\" ResourceID=\"20\"/></ofd:Layer>";
  ofd::testing::ZipBuilder zip = hostile_skeleton(layer, res);
  const std::vector<std::uint8_t>& png = ofd::placeholder_png();
  const std::string head(png.begin(), png.end());
  const std::string zeros(1024, '\0');
  zip.add_raw(repeated_entry("Doc_0/Res/big.png", head, zeros, (std::uint64_t{255} << 10) - 1, ""));
  return {"large_image_file", zip.build()};
}

struct HostileCase {
  const char* name;
  HostilePackage (*make)();
};

inline std::vector<HostileCase> hostile_cases() {
  return {{"composite_placements", composite_placements}, {"relative_chain", relative_chain},
          {"nested_composites", nested_composites},       {"inflating_page", inflating_page},
          {"long_dash_pattern", long_dash_pattern},       {"shared_local_entry", shared_local_entry},
          {"deep_standard_composites", deep_standard_composites},
          {"failing_composites", failing_composites},
          {"many_draw_params", many_draw_params},
          {"long_draw_param_chain", long_draw_param_chain},
          {"large_image_file", large_image_file}};
}

}  // namespace bench

#endif  // BENCH_HOSTILE_PACKAGES_H_
