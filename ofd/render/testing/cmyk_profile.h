// Test helper: small CMYK printer profiles made with Little CMS, for images
// whose colours must come from their profile. Header-only so that nothing
// of it reaches the library.
#ifndef OFD_RENDER_TESTING_CMYK_PROFILE_H_
#define OFD_RENDER_TESTING_CMYK_PROFILE_H_

#include <lcms2.h>

#include <cstdint>
#include <vector>

namespace ofd::testing {

// The bytes of a CMYK output profile whose AToB0 table has two nodes an
// axis: `corners` holds the 16 Lab colours of the ink cube's corners (L, a,
// b each in the 16-bit encoding; C varies slowest), so its colours are
// those corners' interpolation. The header names `intent`.
inline std::vector<std::uint8_t> corner_cmyk_profile(std::vector<cmsUInt16Number> corners,
                                                     cmsUInt32Number intent = INTENT_PERCEPTUAL) {
  cmsHPROFILE p = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(p, 2.1);
  cmsSetDeviceClass(p, cmsSigOutputClass);
  cmsSetColorSpace(p, cmsSigCmykData);
  cmsSetPCS(p, cmsSigLabData);
  cmsSetHeaderRenderingIntent(p, intent);
  corners.resize(16 * 3, 0x8080);
  cmsPipeline* lut = cmsPipelineAlloc(nullptr, 4, 3);
  cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocCLut16bit(nullptr, 2, 4, 3, corners.data()));
  cmsWriteTag(p, cmsSigAToB0Tag, lut);
  cmsPipelineFree(lut);
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(p, nullptr, &size);
  std::vector<std::uint8_t> bytes(size);
  cmsSaveProfileToMem(p, bytes.data(), &size);
  cmsCloseProfile(p);
  return bytes;
}

}  // namespace ofd::testing

#endif  // OFD_RENDER_TESTING_CMYK_PROFILE_H_
