#include "common/dialogs.h"

namespace kavro {

Dialogs::~Dialogs() = default;

} // namespace kavro
