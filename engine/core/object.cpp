#include "engine/core/object.h"

namespace lantern {
namespace {
std::uint64_t g_nextInstanceId = 1;
// The life token only needs an identity; one shared byte per object.
struct LifeMarker {};
}  // namespace

Object::Object() : m_instanceId(g_nextInstanceId++), m_life(std::make_shared<LifeMarker>()) {}

Object::~Object() = default;

}  // namespace lantern
