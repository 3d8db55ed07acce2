// The one-line debug text of the document records that diagnostics print:
// "Boundary { x: 0.0, y: 0.5, width: 10.0, height: 20.0 }", the annotation
// form with its parameters and appearance nested in it, and the forms of the
// records those hold. Fields appear in declaration order.
#ifndef OFD_DOCUMENT_RECORD_DEBUG_H_
#define OFD_DOCUMENT_RECORD_DEBUG_H_

#include <string>

#include "ofd/model/annotation.h"
#include "ofd/model/image_object.h"
#include "ofd/model/path_object.h"
#include "ofd/model/text_object.h"
#include "ofd/types/boundary.h"
#include "ofd/model/color_value.h"
#include "ofd/types/matrix.h"

namespace ofd {

std::string debug_form(const Boundary& box);
std::string debug_form(const Matrix& matrix);
std::string debug_form(const ColorValue& color);
std::string debug_form(const ClipArea& area);
std::string debug_form(const Clip& clip);
std::string debug_form(const ImageData& data);
std::string debug_form(const ImageObject& image);
std::string debug_form(const Font& font);
std::string debug_form(const TextCode& code);
std::string debug_form(const CGTransform& transform);
std::string debug_form(const TextObject& text);
std::string debug_form(const PathObject& path);
std::string debug_form(const Parameter& parameter);
std::string debug_form(const Parameters& parameters);
std::string debug_form(const Appearance& appearance);
std::string debug_form(const Annotation& annotation);

}  // namespace ofd

#endif  // OFD_DOCUMENT_RECORD_DEBUG_H_
