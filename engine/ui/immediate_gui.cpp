#include "engine/ui/immediate_gui.h"

namespace lantern {

void ImmediateGuiHandler::Bind(TypeBuilder<ImmediateGuiHandler>& type) {
    type.Name("Lantern.ImmediateGuiHandler");
}

void ImmediateGui::Label(const Rect& rect, std::string text, const GuiStyle& style) {
    m_labels.push_back({rect, std::move(text), style});
}

void ImmediateGui::Begin(Vector2 screenSize) {
    m_screenSize = screenSize;
    m_labels.clear();
}

}  // namespace lantern
