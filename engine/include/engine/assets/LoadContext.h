#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

class Object;

// What a field reader needs from the file being loaded: error reporting at the current JSON
// location, references to objects of the same file (resolved once the whole file is built), and
// assets by resource path.
class LoadContext {
public:
    virtual ~LoadContext() = default;

    // Reports broken content at the current JSON location; loading goes on with the default value.
    virtual void Error(std::string_view message) = 0;
    // The JSON location of what is being read, as a JSON pointer ("/objects/0/components/1/fields/Event").
    virtual void PushPath(std::string_view segment) = 0;
    virtual void PopPath() = 0;

    // A reference to an object or component inside the same file, by path ("Root/Child" or
    // "Root/Child#TypeName"). `assign` receives the target (or nullptr when it cannot be found,
    // after an Error) once the file is built.
    virtual void ResolveReference(std::string path, const std::type_info& expected,
                                  std::function<void(Object*)> assign) = 0;
    // A data asset or an object template by resource path ("Events/StartEvent"); nullptr (after
    // an Error) when it cannot be loaded or has the wrong type.
    virtual Object* LoadAsset(std::string_view resourcePath, const std::type_info& expected) = 0;
};

// Keeps a JSON location pushed for the lifetime of the scope.
class LoadPathScope {
public:
    LoadPathScope(LoadContext& context, std::string_view segment) : context_(context) { context_.PushPath(segment); }
    ~LoadPathScope() { context_.PopPath(); }
    LoadPathScope(const LoadPathScope&) = delete;
    LoadPathScope& operator=(const LoadPathScope&) = delete;

private:
    LoadContext& context_;
};

}  // namespace engine
