#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

// Writes to scene references that may be empty (a scene that lacks a label or
// a panel): each does nothing when the handle is empty. A text is assigned
// only when it differs, so writing the same text every step costs a compare.
inline void setText(const eng::Ref<eng::Text>& label, const std::string& text) {
    if (label && label->text() != text) label->setText(text);
}
inline void setText(const eng::Ref<eng::TextMesh>& label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}
inline void setColor(const eng::Ref<eng::Text>& label, const eng::Color& color) {
    if (label) label->setColor(color);
}
inline void setColor(const eng::Ref<eng::TextMesh>& label, const eng::Color& color) {
    if (label) label->color = color;
}
inline void setActive(const eng::Ref<eng::GameObject>& object, bool on) {
    if (object) object->setActive(on);
}
inline void setAlpha(const eng::Ref<eng::CanvasGroup>& group, float alpha) {
    if (group) group->setAlpha(alpha);
}
