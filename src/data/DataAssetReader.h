#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
class Resources;
}

// Typed, checked access to one JSON object of a data asset. Every failure
// throws eng::DataAssetError as "<file>: <field path>: <what is wrong>", so
// start-up can print it and stop.
class DataAssetReader {
public:
    // Reads the asset `name` from the resource folder (file named in errors).
    static DataAssetReader open(eng::Resources& resources, const std::string& name);
    DataAssetReader(std::string file, const nlohmann::json& value, std::string path = "");

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }

    // The object must carry "type" equal to `className`.
    void requireType(const std::string& className) const;
    // Rejects any field not in `known` (catches misspelt optional fields).
    void allowOnly(std::initializer_list<const char*> known) const;

    bool has(const char* field) const;
    int getInt(const char* field) const;
    int getInt(const char* field, int fallback) const;
    // Ints within [lo, hi].
    int getIntIn(const char* field, int lo, int hi) const;
    int getIntIn(const char* field, int lo, int hi, int fallback) const;
    float getFloatIn(const char* field, float lo, float hi) const;
    bool getBool(const char* field, bool fallback) const;
    std::string getString(const char* field) const;
    std::string getString(const char* field, const std::string& fallback) const;
    std::string getNonEmptyString(const char* field) const;

    DataAssetReader object(const char* field) const;
    // The array `field`; `minSize` entries at least.
    std::size_t arraySize(const char* field, std::size_t minSize) const;
    DataAssetReader element(const char* field, std::size_t index) const;
    const nlohmann::json& raw(const char* field) const;

    [[noreturn]] void fail(const std::string& fieldPath, const std::string& what) const;
    std::string fieldPath(const char* field) const;

private:
    const nlohmann::json& require(const char* field) const;

    std::string file_;
    const nlohmann::json* value_;
    std::string path_;
};
