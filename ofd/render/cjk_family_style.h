// Which kind of Chinese face a document's family name stands for, read from
// the name alone: Song, FangSong, Kai and Ming families are serif faces,
// Hei, YaHei, DengXian, PingFang and Yuan families sans faces. When the system lacks
// the family, the installed face of that kind is the closest stand-in.
#ifndef OFD_RENDER_CJK_FAMILY_STYLE_H_
#define OFD_RENDER_CJK_FAMILY_STYLE_H_

#include <string_view>

namespace ofd {

enum class CjkFamilyStyle {
  kUnknown,  // no Chinese family the table knows
  kSerif,    // 宋体, SimSun, 仿宋_GB2312, 楷体, KaiTi, STSong-Light, ...
  kSans,     // 黑体, SimHei, 微软雅黑, Microsoft YaHei, DengXian, ...
};

// The style of `family` by the words in its name (ASCII letters in any
// case; vendor prefixes and suffixes such as "FZ", "_GB2312" or "-Z02" do
// not matter). A name with words of both kinds is a serif family.
CjkFamilyStyle cjk_family_style(std::string_view family);

}  // namespace ofd

#endif  // OFD_RENDER_CJK_FAMILY_STYLE_H_
