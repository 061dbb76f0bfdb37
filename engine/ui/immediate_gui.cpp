/*
 * Keeps the process-wide list of live immediate-mode handlers and records the labels they describe
 * for the current frame.
 */
#include "engine/ui/immediate_gui.h"

#include <algorithm>

namespace lantern {

namespace {

// A function-local static is built on first use, so a handler constructed during static
// initialisation still finds a ready list.
std::vector<ImmediateGuiHandler*>& Handlers() {
    static std::vector<ImmediateGuiHandler*> handlers;
    return handlers;
}

}  // namespace

ImmediateGuiHandler::ImmediateGuiHandler() { Handlers().push_back(this); }

// A copy has its own address, so it must register itself; otherwise it would never be listed.
ImmediateGuiHandler::ImmediateGuiHandler(const ImmediateGuiHandler&) { Handlers().push_back(this); }

ImmediateGuiHandler::~ImmediateGuiHandler() {
    auto& all = Handlers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<ImmediateGuiHandler*>& ImmediateGuiHandler::All() { return Handlers(); }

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
