#include "content/menu/menu_content.h"

namespace content {
// Filled in with the showroom.
ShowroomBuild BuildShowroom(engine::GameObject*, const ShowroomLinks&) { return {}; }
}  // namespace content
