#include "platform/ui/Ui.h"
namespace eng {
void Ui::processInput() { (void)engine_; }
void Ui::guiPass() {}
}  // namespace eng
