#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace casino {

class GameObject;

// Object templates by name (a chip, a card view, a leaderboard row): a function that
// fills a fresh object with its children and components. Scenes instantiate them as
// often as they need.
class ObjectTemplates {
public:
    using Fill = std::function<void(GameObject& object)>;

    // Registering a name again replaces the template.
    static void Register(std::string name, Fill fill);
    static bool Has(std::string_view name);
    // Creates `objectName` under `parent` and fills it from the template. nullptr, after
    // logging, for a template that is not registered.
    static GameObject* Instantiate(std::string_view templateName, GameObject& parent, std::string objectName);
};

} // namespace casino
