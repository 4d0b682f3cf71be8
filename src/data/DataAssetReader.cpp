/*
 * Pairs one JSON object with its file name and its path from the asset's root, so that a typed
 * read can check a value and say where a bad one sits. Reading starts at the root through open;
 * object and element then derive child readers with longer paths. The typed getters fetch through
 * require, which stops on a missing field, and end in fail when the type or range is wrong.
 * Readers point into a shared JSON tree and change nothing in it.
 */
#include "data/DataAssetReader.h"

#include "platform/core/Log.h"

#include <cmath>
#include <limits>

#include "platform/core/Resources.h"

namespace {

// The integer test must come first because is_number is true for integers too: 5 gives "an
// integer", 5.5 gives "a number".
std::string typeName(const nlohmann::json& v) {
    if (v.is_number_integer()) return "an integer";
    if (v.is_number()) return "a number";
    if (v.is_boolean()) return "a boolean";
    if (v.is_string()) return "a text";
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return "null";
}

}  // namespace

// The reader is built before the root is checked because fail needs its file name; the asset's own
// name stands in when no path is found for it.
DataAssetReader DataAssetReader::open(eng::Resources& resources, const std::string& name) {
    const nlohmann::json& root = resources.loadData(name);
    DataAssetReader reader(resources.dataAssetPath(name).value_or(name), root);
    if (!root.is_object()) reader.fail("(root)", "expected an object, found " + typeName(root));
    return reader;
}

// Only a pointer to value is kept, so the JSON must outlive this reader and every reader derived
// from it.
DataAssetReader::DataAssetReader(std::string file, const nlohmann::json& value, std::string path)
    : file_(std::move(file)), value_(&value), path_(std::move(path)) {}

void DataAssetReader::fail(const std::string& fieldPath, const std::string& what) const {
    throw eng::DataAssetError(file_ + ": " + fieldPath + ": " + what);
}

// At the root the field stands alone; in a reader whose path is ClsCars[2].PlayerCar, the field
// Path becomes ClsCars[2].PlayerCar.Path.
std::string DataAssetReader::fieldPath(const char* field) const {
    return path_.empty() ? std::string(field) : path_ + "." + field;
}

// A field present with the value null counts as there, so a getter with a fallback fails on it
// instead of returning the fallback.
bool DataAssetReader::has(const char* field) const { return value_->contains(field); }

// The result refers into the JSON tree and is not a copy, so it lives only as long as that tree.
const nlohmann::json& DataAssetReader::require(const char* field) const {
    auto it = value_->find(field);
    if (it == value_->end()) fail(fieldPath(field), "missing");
    return *it;
}

const nlohmann::json& DataAssetReader::raw(const char* field) const { return require(field); }

void DataAssetReader::requireType(const std::string& className) const {
    const std::string type = getString("type");
    if (type != className) fail(fieldPath("type"), "expected \"" + className + "\", found \"" + eng::clipped(type) + "\"");
}

void DataAssetReader::allowOnly(std::initializer_list<const char*> known) const {
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) fail(path_.empty() ? eng::clipped(it.key()) : path_ + "." + eng::clipped(it.key()), "unknown field");
    }
}

int DataAssetReader::getInt(const char* field) const {
    const nlohmann::json& v = require(field);
    // A number written as 5.0 is refused too, since the JSON library holds it as floating point.
    if (!v.is_number_integer()) fail(fieldPath(field), "expected an integer, found " + typeName(v));
    // An unsigned value above the signed range would wrap in a signed read.
    if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
        fail(fieldPath(field), "outside the 32-bit range");
    // Without the unsigned check, 18446744073709551615 would arrive here as -1 and pass the range
    // test below. Negative values still need the lower bound.
    const auto n = v.get<long long>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        fail(fieldPath(field), "outside the 32-bit range");
    return static_cast<int>(n);
}

int DataAssetReader::getInt(const char* field, int fallback) const {
    return has(field) ? getInt(field) : fallback;
}

int DataAssetReader::getIntIn(const char* field, int lo, int hi) const {
    const int n = getInt(field);
    if (n < lo || n > hi)
        fail(fieldPath(field), std::to_string(n) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
    return n;
}

// The fallback is returned as given, without being held to lo and hi.
int DataAssetReader::getIntIn(const char* field, int lo, int hi, int fallback) const {
    return has(field) ? getIntIn(field, lo, hi) : fallback;
}

float DataAssetReader::getFloatIn(const char* field, float lo, float hi) const {
    const nlohmann::json& v = require(field);
    if (!v.is_number()) fail(fieldPath(field), "expected a number, found " + typeName(v));
    const double d = v.get<double>();
    // The negated form also rejects NaN, for which both comparisons are false. The test runs on
    // the double, and since lo and hi are floats, the later rounding to float cannot leave the
    // range.
    if (!(d >= lo && d <= hi))
        fail(fieldPath(field), v.dump() + " is outside " + nlohmann::json(static_cast<double>(lo)).dump() + " to " +
                                   nlohmann::json(static_cast<double>(hi)).dump());
    return static_cast<float>(d);
}

bool DataAssetReader::getBool(const char* field, bool fallback) const {
    if (!has(field)) return fallback;
    const nlohmann::json& v = require(field);
    if (!v.is_boolean()) fail(fieldPath(field), "expected a boolean, found " + typeName(v));
    return v.get<bool>();
}

std::string DataAssetReader::getString(const char* field) const {
    const nlohmann::json& v = require(field);
    if (!v.is_string()) fail(fieldPath(field), "expected a text, found " + typeName(v));
    return v.get<std::string>();
}

std::string DataAssetReader::getString(const char* field, const std::string& fallback) const {
    return has(field) ? getString(field) : fallback;
}

std::string DataAssetReader::getNonEmptyString(const char* field) const {
    std::string s = getString(field);
    if (s.empty()) fail(fieldPath(field), "must not be empty");
    return s;
}

DataAssetReader DataAssetReader::object(const char* field) const {
    const nlohmann::json& v = require(field);
    if (!v.is_object()) fail(fieldPath(field), "expected an object, found " + typeName(v));
    return DataAssetReader(file_, v, fieldPath(field));
}

// A minSize of 0 accepts an empty array, but the field itself must still be present.
std::size_t DataAssetReader::arraySize(const char* field, std::size_t minSize) const {
    const nlohmann::json& v = require(field);
    if (!v.is_array()) fail(fieldPath(field), "expected an array, found " + typeName(v));
    if (v.size() < minSize)
        fail(fieldPath(field), "needs at least " + std::to_string(minSize) + " entr" + (minSize == 1 ? "y" : "ies"));
    return v.size();
}

// The index must be below arraySize: at() reports a bad one with the JSON library's own exception,
// not with DataAssetError.
DataAssetReader DataAssetReader::element(const char* field, std::size_t index) const {
    const nlohmann::json& v = require(field).at(index);
    const std::string p = fieldPath(field) + "[" + std::to_string(index) + "]";
    if (!v.is_object()) fail(p, "expected an object, found " + typeName(v));
    return DataAssetReader(file_, v, p);
}
