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
  // The part: head, the step repeated, tail, as one deflate stream.
  std::vector<std::uint8_t> payload;
  {
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::uint8_t buf[1 << 16];
    auto feed = [&](std::string_view data, int flush) {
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
    std::string block;
    for (int i = 0; i < 1024; ++i) block += step;
    for (std::uint64_t r = 0; r < repeat / 1024; ++r) feed(block, Z_NO_FLUSH);
    feed(tail, Z_FINISH);
    deflateEnd(&zs);
  }
  std::uint32_t crc = crc32(0L, Z_NULL, 0);
  std::uint64_t size = 0;
  auto crc_of = [&](std::string_view d) {
    crc = crc32(crc, reinterpret_cast<const Bytef*>(d.data()), static_cast<uInt>(d.size()));
    size += d.size();
  };
  crc_of(head);
  std::string block;
  for (int i = 0; i < 1024; ++i) block += step;
  for (std::uint64_t r = 0; r < repeat / 1024; ++r) crc_of(block);
  crc_of(tail);
  ofd::testing::RawZipEntry page;
  page.name = "Doc_0/Pages/Page_0/Content.xml";
  page.payload = std::move(payload);
  page.method = 8;
  page.crc = crc;
  page.size = static_cast<std::uint32_t>(size);
  // Replaces the skeleton's page: the later entry of one name wins.
  zip.add_raw(std::move(page));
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

struct HostileCase {
  const char* name;
  HostilePackage (*make)();
};

inline std::vector<HostileCase> hostile_cases() {
  return {{"composite_placements", composite_placements}, {"relative_chain", relative_chain},
          {"nested_composites", nested_composites},       {"inflating_page", inflating_page},
          {"long_dash_pattern", long_dash_pattern},       {"shared_local_entry", shared_local_entry}};
}

}  // namespace bench

#endif  // BENCH_HOSTILE_PACKAGES_H_
