/*
 * Loads three lists of declared preferences from the store and then serves reads from their cached
 * values. Each Get and Set turns its id into a name, searches the matching list with FindPref, and
 * works on the entry found. Writes go through that entry, which updates its cache and the store
 * together.
 */
#include "data/PrefsManager.h"

#include "core/Preferences.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <string_view>

namespace Kel::Managers {

namespace {

// The first declared preference with that name, or nullptr; const or not as the list is.
template <class Prefs>
auto FindPref(Prefs& prefs, std::string_view name) -> decltype(prefs.data()) {
    // The search stops at the first match, so a later entry with the same name is loaded by
    // Initialize but not reached by the Get and Set methods.
    auto found = std::find_if(prefs.begin(), prefs.end(),
                              [&](const auto& pref) { return pref.PrefName == name; });
    // The result points into the vector and is valid only until the list reallocates, so callers
    // use it at once and do not keep it.
    return found == prefs.end() ? nullptr : &*found;
}

void ReportUndeclared(std::string_view kind, std::string_view name) {
    engine::Log::Error("PrefsManager: no " + std::string(kind) + " preference named \"" +
                       std::string(name) + "\" is declared");
}

} // namespace

PrefsManager::~PrefsManager() {
    // Only the registered manager clears the pointer; destroying a second one leaves Instance() as
    // it was.
    if (instance_ == this)
        instance_ = nullptr;
}

void PrefsManager::Initialize() {
    // A second live manager leaves the pointer alone but still loads its own lists below.
    if (!instance_)
        instance_ = this;

    engine::PreferenceStore& store = Data::Preferences();
    // A key stored with another type reads as the default, which then replaces it.
    for (PrefStringData& pref : StringPrefs)
        pref.SetString(store.HasKey(pref.PrefName)
                           ? store.GetString(pref.PrefName, pref.DefaultValue)
                           : pref.DefaultValue);
    for (PrefFloatData& pref : FloatPrefs)
        pref.SetFloat(store.HasKey(pref.PrefName) ? store.GetFloat(pref.PrefName, pref.DefaultValue)
                                                  : pref.DefaultValue);
    // For an int with default 5, a missing key puts 5 in both cache and store, while a stored 8 is
    // cached and written back as 8.
    for (PrefIntData& pref : IntPrefs)
        pref.SetInt(store.HasKey(pref.PrefName) ? store.GetInt(pref.PrefName, pref.DefaultValue)
                                                : pref.DefaultValue);
}

int PrefsManager::GetInt(PrefIntID prefID) const {
    // Until Initialize or a Set call has filled the cache, a declared preference reads as 0 here,
    // not as its DefaultValue.
    if (const PrefIntData* pref = FindPref(IntPrefs, PrefName(prefID)))
        return pref->GetIntValue();
    ReportUndeclared("int", PrefName(prefID));
    return 0;
}

float PrefsManager::GetFloat(PrefFloatID prefID) const {
    if (const PrefFloatData* pref = FindPref(FloatPrefs, PrefName(prefID)))
        return pref->GetFloatValue();
    ReportUndeclared("float", PrefName(prefID));
    return 0;
}

std::string PrefsManager::GetString(PrefStringID prefID) const {
    if (const PrefStringData* pref = FindPref(StringPrefs, PrefName(prefID)))
        return pref->GetStringValue();
    ReportUndeclared("string", PrefName(prefID));
    return {};
}

void PrefsManager::SetInt(PrefIntID prefID, int val) {
    if (PrefIntData* pref = FindPref(IntPrefs, PrefName(prefID)))
        pref->SetInt(val);
    else
        ReportUndeclared("int", PrefName(prefID));
}

void PrefsManager::SetFloat(PrefFloatID prefID, float val) {
    if (PrefFloatData* pref = FindPref(FloatPrefs, PrefName(prefID)))
        pref->SetFloat(val);
    else
        ReportUndeclared("float", PrefName(prefID));
}

void PrefsManager::SetString(PrefStringID prefID, std::string val) {
    if (PrefStringData* pref = FindPref(StringPrefs, PrefName(prefID)))
        pref->SetString(std::move(val));
    else
        ReportUndeclared("string", PrefName(prefID));
}

} // namespace Kel::Managers
