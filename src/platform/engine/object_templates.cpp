/*
 * Builds objects from named fill functions kept in one shared table. Instantiate looks the name up
 * before it creates the child, so an unknown name leaves the parent untouched; the fill function
 * then runs on a child that already exists under its parent.
 */
#include "platform/engine/object_templates.h"

#include <map>

#include "platform/engine/game_object.h"
#include "platform/log.h"

namespace casino {

namespace {
// Built on first use, so registering works even during static initialisation. std::less<> lets a
// string_view be looked up without making a string.
std::map<std::string, ObjectTemplates::Fill, std::less<>>& Table() {
    static std::map<std::string, ObjectTemplates::Fill, std::less<>> table;
    return table;
}
} // namespace

void ObjectTemplates::Register(std::string name, Fill fill) { Table()[std::move(name)] = std::move(fill); }

bool ObjectTemplates::Has(std::string_view name) { return Table().find(name) != Table().end(); }

GameObject* ObjectTemplates::Instantiate(std::string_view templateName, GameObject& parent, std::string objectName) {
    const auto found = Table().find(templateName);
    if (found == Table().end()) {
        log::Error("there is no object template called \"{}\"", templateName);
        return nullptr;
    }
    GameObject& object = parent.CreateChild(std::move(objectName));
    found->second(object);
    return &object;
}

} // namespace casino
