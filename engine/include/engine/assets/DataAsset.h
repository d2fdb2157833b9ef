#pragma once

#include <string>

#include "engine/scene/Object.h"

namespace engine {

// An authored object loaded from a resource path, once per path, and shared by every field that
// refers to it. It lives as long as the engine's asset database (the rest of the process in the
// game); values written into it at run time are seen by every holder and are not saved.
class DataAsset : public Object {
public:
    DataAsset() = default;
    DataAsset(const DataAsset& other) = default;

    // The asset's name: the last segment of its resource path ("Themes/Beach" -> "Beach").
    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] const std::string& ResourcePath() const { return resourcePath_; }
    void SetIdentity(std::string resourcePath, std::string name) {
        resourcePath_ = std::move(resourcePath);
        name_ = std::move(name);
    }

    // Called once its fields have been read from the file.
    virtual void OnLoaded() {}

private:
    std::string resourcePath_;
    std::string name_;
};

}  // namespace engine
