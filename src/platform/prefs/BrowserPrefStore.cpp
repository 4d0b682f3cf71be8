/*
 * Loads one JSON text from a slot into values_, answers reads from that copy and writes the whole
 * text back after changes. A setter updates values_ first and then calls changed, which notes the
 * key in pending_ and, outside a batch, calls flush. flush merges another tab's text through
 * takeOthersWrites, then serialises and writes. After a refused write pending_, clearAll_ and
 * dirty_ stay set, so the next flush tries the same changes again.
 */
#include "platform/prefs/BrowserPrefStore.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace eng {

namespace {

constexpr int formatVersion = 1;

}  // namespace

std::unique_ptr<BrowserPrefStore> BrowserPrefStore::open(std::unique_ptr<TextSlot> slot, Log& log) {
    std::unique_ptr<BrowserPrefStore> store(new BrowserPrefStore(std::move(slot), log));
    store->load();
    return store;
}

// {"version":1,"values":{"key":{"i":42},"other":{"f":2.5},"name":{"s":"text"}}}
std::string BrowserPrefStore::serialise(const MemoryPrefStore& values) {
    nlohmann::json all = nlohmann::json::object();
    for (const std::string& key : values.keys()) {
        const MemoryPrefStore::Value& v = *values.value(key);
        if (const int* i = std::get_if<int>(&v))
            all[key] = {{"i", *i}};
        else if (const float* f = std::get_if<float>(&v))
            all[key] = {{"f", static_cast<double>(*f)}};
        else
            all[key] = {{"s", std::get<std::string>(v)}};
    }
    const nlohmann::json doc = {{"version", formatVersion}, {"values", std::move(all)}};
    // Text that is not UTF-8 is kept with replacement characters rather than refused.
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// One bad entry rejects the whole text. Entries collect in a local store that is moved out at the
// end, so on failure `values` is untouched.
bool BrowserPrefStore::parse(const std::string& text, MemoryPrefStore& values, std::string& why) {
    // With exceptions off, malformed text yields a discarded value, which is tested before
    // anything else.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        why = "not JSON";
        return false;
    }
    // The order matters: operator[] on a const object needs the key to exist, so contains comes
    // first.
    if (!doc.is_object() || !doc.contains("version") || doc["version"] != formatVersion) {
        why = "not a preference store of version " + std::to_string(formatVersion);
        return false;
    }
    const auto all = doc.find("values");
    if (all == doc.end() || !all->is_object()) {
        why = "no \"values\" object";
        return false;
    }
    MemoryPrefStore loaded;
    for (const auto& [key, entry] : all->items()) {
        // The key is copied into k because a C++17 lambda cannot capture a structured binding. It
        // returns false so that callers can return it directly.
        const auto bad = [&, k = key](const char* what) {
            why = "key \"" + clipped(k) + "\": " + what;
            return false;
        };
        if (!entry.is_object() || entry.size() != 1) return bad("not one typed value");
        const auto only = entry.begin();
        const std::string& type = only.key();
        const nlohmann::json& v = only.value();
        if (type == "i") {
            // The type test comes first, since get on a text would throw. The range is checked in
            // 64 bits: 2147483648 is one above the int maximum and is refused, not wrapped.
            if (!v.is_number_integer() || v.get<long long>() < std::numeric_limits<int>::min() ||
                v.get<long long>() > std::numeric_limits<int>::max())
                return bad("not a 32-bit integer");
            loaded.setInt(key, v.get<int>());
        } else if (type == "f") {
            // A whole number is accepted here too: {"f":2} loads as 2.0.
            if (!v.is_number() || !std::isfinite(v.get<double>())) return bad("not a number");
            loaded.setFloat(key, static_cast<float>(v.get<double>()));
        } else if (type == "s") {
            if (!v.is_string()) return bad("not a text");
            loaded.setString(key, v.get<std::string>());
        } else {
            return bad("unknown type");
        }
    }
    values = std::move(loaded);
    return true;
}

void BrowserPrefStore::load() {
    const std::optional<std::string> text = slot_->read();
    // Set before parsing, so the flush at the end finds the slot unchanged and does not parse the
    // damaged text again.
    lastText_ = text;
    if (!text) return;
    std::string why;
    if (parse(*text, values_, why)) return;
    const std::string aside = slot_->keepBeside(".damaged", *text);
    if (aside.empty())
        log_.error("Preferences \"" + slot_->name() + "\" are damaged (" + why +
                   ") and could not be kept aside; starting from empty preferences");
    else
        log_.error("Preferences \"" + slot_->name() + "\" are damaged (" + why + "); kept as \"" + aside +
                   "\", starting from empty preferences");
    values_.deleteAll();
    // The damaged text is kept aside: the slot starts over.
    clearAll_ = true;
    dirty_ = true;
    flush();
}

// Call after values_ is updated: the key's present value is what gets recorded, and a key no
// longer there is recorded as a delete. A later change to the same key replaces the earlier
// record.
void BrowserPrefStore::changed(const std::string& key) {
    const MemoryPrefStore::Value* now = values_.value(key);
    pending_[key] = now ? std::optional<MemoryPrefStore::Value>(*now) : std::nullopt;
    dirty_ = true;
    if (batchDepth_ == 0) flush();
}

// Replaces values_ whole with the slot's text plus this session's changes, so a local change not
// yet in pending_ or clearAll_ would be lost here.
void BrowserPrefStore::takeOthersWrites() {
    const std::optional<std::string> text = slot_->read();
    if (!text || text == lastText_) return;
    MemoryPrefStore theirs;
    std::string why;
    // A text this store cannot read stays as it is until the write replaces it.
    if (!parse(*text, theirs, why)) return;
    lastText_ = text;
    // The clear goes first because deleteAll empties pending_: whatever is in it now was changed
    // after the clear and must survive it.
    if (clearAll_) theirs.deleteAll();
    for (const auto& [key, value] : pending_) {
        if (!value)
            theirs.deleteKey(key);
        else if (const int* i = std::get_if<int>(&*value))
            theirs.setInt(key, *i);
        else if (const float* f = std::get_if<float>(&*value))
            theirs.setFloat(key, *f);
        else
            theirs.setString(key, std::get<std::string>(*value));
    }
    values_ = std::move(theirs);
}

void BrowserPrefStore::flush() {
    if (!dirty_) return;
    // Must precede serialise, or the write would drop keys another tab has stored since.
    takeOthersWrites();
    std::string text = serialise(values_);
    if (slot_->write(text)) {
        lastText_ = std::move(text);
        pending_.clear();
        clearAll_ = false;
        dirty_ = false;
        return;
    }
    if (!refusalSaid_) {
        log_.error("Preferences \"" + slot_->name() +
                   "\": the browser's storage refused the write; changes are kept for this session only");
        refusalSaid_ = true;
    }
}

int BrowserPrefStore::getInt(const std::string& key, int defaultValue) const { return values_.getInt(key, defaultValue); }

float BrowserPrefStore::getFloat(const std::string& key, float defaultValue) const {
    return values_.getFloat(key, defaultValue);
}

std::string BrowserPrefStore::getString(const std::string& key, const std::string& defaultValue) const {
    return values_.getString(key, defaultValue);
}

void BrowserPrefStore::setInt(const std::string& key, int value) {
    values_.setInt(key, value);
    changed(key);
}

void BrowserPrefStore::setFloat(const std::string& key, float value) {
    values_.setFloat(key, value);
    changed(key);
}

void BrowserPrefStore::setString(const std::string& key, const std::string& value) {
    values_.setString(key, value);
    changed(key);
}

bool BrowserPrefStore::hasKey(const std::string& key) const { return values_.hasKey(key); }

void BrowserPrefStore::deleteKey(const std::string& key) {
    // Written even when this session holds no such key: another tab may.
    values_.deleteKey(key);
    changed(key);
}

// Earlier pending changes are dropped, as the clear overrides them; clearAll_ makes the next merge
// drop the other tabs' keys as well.
void BrowserPrefStore::deleteAll() {
    values_.deleteAll();
    pending_.clear();
    clearAll_ = true;
    dirty_ = true;
    if (batchDepth_ == 0) flush();
}

int BrowserPrefStore::addInt(const std::string& key, long long change) {
    // If this session holds 10 and another tab has stored 15, adding 5 gives 20, not 15. A change
    // still pending for this key is laid over the slot's value first.
    takeOthersWrites();  // adds to what every tab has paid so far
    const int result = saturatingAdd(values_.getInt(key, 0), change);
    setInt(key, result);
    return result;
}

// Parses the slot's text anew on each call and leaves values_ alone, so inside a batch or after a
// refused write it can differ from getInt.
int BrowserPrefStore::keptInt(const std::string& key, int defaultValue) const {
    const std::optional<std::string> text = slot_->read();
    MemoryPrefStore kept;
    std::string why;
    if (!text || !parse(*text, kept, why)) return defaultValue;
    return kept.getInt(key, defaultValue);
}

void BrowserPrefStore::beginBatch() { ++batchDepth_; }

// Only the outermost end writes: at depth 2 the first call just lowers the count to 1. A call with
// no open batch is ignored.
void BrowserPrefStore::endBatch() {
    if (batchDepth_ == 0) return;
    if (--batchDepth_ == 0) flush();
}

std::vector<std::string> BrowserPrefStore::keys() const { return values_.keys(); }

}  // namespace eng
