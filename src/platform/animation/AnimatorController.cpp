/*
 * Turns the JSON of an animator controller into a read-only AnimatorController, and answers index
 * lookups and root-motion queries on the result. A parse resolves names to indices in one pass, so
 * it needs an order: parameters first, then the states of each layer, then that layer's
 * transitions. The parser and the field readers it creates append faults to one shared error
 * vector, and a controller comes back only if the pass added none. Loading goes through the
 * content library by asset name, and validation of the whole folder repeats that load for each
 * JSON file found.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <sstream>

#include "platform/animation/AnimatorStateHandler.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/FieldReader.h"
#include "platform/content/Json.h"

namespace Platform {

using ParamType = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

namespace {

struct NamedType {
  std::string_view name;
  ParamType type;
};
// Spellings accepted in "type". The match is exact, so "float" is rejected.
constexpr NamedType kParamTypes[] = {
    {"Float", ParamType::Float}, {"Int", ParamType::Int}, {"Bool", ParamType::Bool}, {"Trigger", ParamType::Trigger}};

struct NamedMode {
  std::string_view name;
  Mode mode;
};
constexpr NamedMode kModes[] = {{"If", Mode::If},         {"IfNot", Mode::IfNot},   {"Greater", Mode::Greater},
                                {"Less", Mode::Less},     {"Equals", Mode::Equals}, {"NotEqual", Mode::NotEqual}};

// Reverse lookup in kParamTypes, used to word the fault messages with the same spelling that
// authors write.
std::string_view TypeName(ParamType t) {
  for (auto& n : kParamTypes)
    if (n.type == t) return n.name;
  return "";
}

// Bool takes If and IfNot, Trigger takes If alone, and the four comparison modes, which share the
// default branch, take Float or Int. A mode added to the enum lands in that numeric branch unless
// it gets its own case.
bool ModeFits(Mode mode, ParamType type) {
  switch (mode) {
    case Mode::If: return type == ParamType::Bool || type == ParamType::Trigger;
    case Mode::IfNot: return type == ParamType::Bool;
    default: return type == ParamType::Float || type == ParamType::Int;
  }
}

// Stream formatting keeps messages short: 1.2f gives "1.2", where std::to_string would give
// "1.200000".
std::string Number(float v) {
  std::ostringstream text;
  text << v;
  return text.str();
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }
std::string Index(const std::string& key, std::size_t i) { return key + "[" + std::to_string(i) + "]"; }
// Builds the key path shown in faults. "layers[0]" and "states" give "layers[0].states"; an empty
// prefix, used at the root, gives the bare key without a leading dot.
std::string Join(const std::string& prefix, std::string_view key) {
  return prefix.empty() ? std::string(key) : prefix + "." + std::string(key);
}

}  // namespace

// One pass over the JSON, collecting every fault rather than stopping at the first.
class AnimatorControllerParser {
 public:
  // Holds `errors` by reference, so the caller's vector must outlive the parser.
  AnimatorControllerParser(std::string asset, std::vector<ContentError>& errors, ContentLibrary* library)
      : asset_(std::move(asset)), errors_(errors), library_(library) {}

  std::shared_ptr<const AnimatorController> Parse(const Json& json) {
    // The vector may already hold faults of other controllers, as in ValidateAll, so success is
    // judged by growth during this pass and not by emptiness.
    std::size_t before = errors_.size();
    auto c = std::make_shared<AnimatorController>();
    c->name_ = asset_;
    c->library_ = library_;
    if (!json.is_object()) {
      Fail("", "an animator controller object");
      return nullptr;
    }
    CheckKeys(json, "", {"parameters", "layers"});
    // Parameters come first, whatever their order in the file, because states and conditions look
    // them up by name and keep the index.
    if (auto it = json.find("parameters"); it != json.end()) ParseParameters(*it, *c);
    auto layers = json.find("layers");
    if (layers == json.end() || !layers->is_array() || layers->empty()) {
      Fail("layers", "an array of at least one layer");
    } else {
      // The index travels along because the first layer has a different default name from the
      // others.
      for (std::size_t i = 0; i < layers->size(); ++i) ParseLayer((*layers)[i], Index("layers", i), i, *c);
    }
    // A faulty controller is dropped whole. This lets the steps above carry on with placeholder
    // values or skipped entries after a fault, since such a half-built result never reaches a
    // caller.
    if (errors_.size() != before) return nullptr;
    return c;
  }

 private:
  void Fail(const std::string& key, std::string expected) { errors_.push_back({asset_, key, std::move(expected)}); }

  // The reader gets the same error vector as Fail, which is what lets callers compare
  // errors_.size() before and after a read to learn whether it failed.
  FieldReader Reader(const Json& j, const std::string& key) { return FieldReader(j, asset_, library_, &errors_, key); }

  // False (with errors) when `j` is not an object; unknown keys are reported.
  bool CheckKeys(const Json& j, const std::string& key, std::initializer_list<std::string_view> allowed) {
    if (!j.is_object()) {
      Fail(key, "an object");
      return false;
    }
    for (auto& [name, value] : j.items()) {
      if (std::find(allowed.begin(), allowed.end(), name) != allowed.end()) continue;
      std::string list;
      for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
      Fail(Join(key, name), "one of the keys " + list + " (" + Quoted(name) + " is not one)");
    }
    return true;
  }

  // An absent key gives false without a fault, so this suits optional arrays only. Required ones,
  // such as "states", are tested by their callers.
  bool IsArray(const Json& parent, std::string_view name, const std::string& key) {
    auto it = parent.find(name);
    if (it == parent.end()) return false;
    if (it->is_array()) return true;
    Fail(Join(key, name), "an array");
    return false;
  }

  // Reads a required, non-empty text.
  std::string ReadName(FieldReader& r, const Json& j, std::string_view name, const std::string& key) {
    std::string value;
    std::size_t before = errors_.size();
    r.Required(name, value);
    // The size comparison prevents a second fault for a value the reader has already rejected.
    if (errors_.size() == before && value.empty() && j.contains(name)) Fail(Join(key, name), "a non-empty text");
    return value;
  }

  void ParseParameters(const Json& list, AnimatorController& c) {
    if (!list.is_array()) return Fail("parameters", "an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& p = list[i];
      std::string key = Index("parameters", i);
      if (!CheckKeys(p, key, {"name", "type", "default"})) continue;
      FieldReader r = Reader(p, key);
      AnimatorController::Parameter param;
      param.name = ReadName(r, p, "name", key);
      // Starts empty, so a missing or wrongly typed "type" matches no entry in kParamTypes and
      // param.type stays Float.
      std::string type;
      r.Required("type", type);
      bool known = false;
      for (auto& n : kParamTypes)
        if (n.name == type) {
          param.type = n.type;
          known = true;
        }
      // Only a text that names no type is reported here; the Required read above deals with a
      // missing key or a wrong kind.
      if (!known && p.contains("type") && p["type"].is_string())
        Fail(Join(key, "type"), "Float, Int, Bool or Trigger (" + Quoted(type) + " is not one)");
      // Runs after the type is settled because "default" is read into the field that belongs to
      // that type.
      switch (param.type) {
        case ParamType::Float: r("default", param.defaultFloat); break;
        case ParamType::Int: r("default", param.defaultInt); break;
        case ParamType::Bool: r("default", param.defaultBool); break;
        case ParamType::Trigger:
          if (p.contains("default")) Fail(Join(key, "default"), "no default (a Trigger starts unset)");
          break;
      }
      // Without a name there is nothing to hash or refer to. The entry's other keys have been
      // checked by now, so skipping it hides no faults.
      if (param.name.empty()) continue;
      param.id = AnimatorStringToHash(param.name);
      bool clash = false;
      // Different names can share a 32-bit id. FindParameter(int) returns the first match, so a
      // second parameter with the same id could never be reached; both kinds of clash are
      // therefore refused.
      for (auto& other : c.parameters_) {
        if (other.name == param.name) {
          Fail(Join(key, "name"), "a parameter name used once (" + Quoted(param.name) + " repeats)");
          clash = true;
        } else if (other.id == param.id) {
          Fail(Join(key, "name"), "a name whose id differs from " + Quoted(other.name) + "'s (rename one)");
          clash = true;
        }
      }
      if (!clash) c.parameters_.push_back(std::move(param));
    }
  }

  void ParseLayer(const Json& j, const std::string& key, std::size_t index, AnimatorController& c) {
    AnimatorController::Layer layer;
    // Set before the "name" read so that an authored name replaces it. The name must be final
    // before the states are parsed, because each state hashes it into fullPathHash.
    layer.name = index == 0 ? "Base Layer" : "Layer " + std::to_string(index);
    if (!CheckKeys(j, key, {"name", "ik", "defaultState", "states", "transitions"})) return;
    FieldReader r = Reader(j, key);
    r("name", layer.name)("ik", layer.ik);
    auto states = j.find("states");
    if (states == j.end() || !states->is_array() || states->empty()) {
      Fail(Join(key, "states"), "an array of at least one state");
    } else {
      for (std::size_t i = 0; i < states->size(); ++i)
        ParseState((*states)[i], Index(Join(key, "states"), i), c, layer);
    }
    // Looked up only after the states are in place. When the key is absent the index stays 0, the
    // first state.
    if (j.contains("defaultState")) {
      std::string name;
      r("defaultState", name);
      int found = FindState(layer, name);
      if (found < 0 && j["defaultState"].is_string())
        Fail(Join(key, "defaultState"), "a state of this layer (" + Quoted(name) + " is not one)");
      // Turns the -1 of a failed lookup into 0, so the field never holds a negative index.
      layer.defaultState = std::max(found, 0);
    }
    // Transitions come after all states, so one may lead to a state listed later in the file, and
    // each is stored inside its source state.
    if (IsArray(j, "transitions", key)) {
      const Json& list = j["transitions"];
      for (std::size_t i = 0; i < list.size(); ++i)
        ParseTransition(list[i], Index(Join(key, "transitions"), i), c, layer);
    }
    c.layers_.push_back(std::move(layer));
  }

  static int FindState(const AnimatorController::Layer& layer, std::string_view name) {
    for (std::size_t i = 0; i < layer.states.size(); ++i)
      if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
  }

  // Searches by authored name, unlike the public overload that takes an id. The result is a
  // position in c.parameters_, which only ParseParameters changes.
  int FindParameter(const AnimatorController& c, std::string_view name) {
    for (std::size_t i = 0; i < c.parameters_.size(); ++i)
      if (c.parameters_[i].name == name) return static_cast<int>(i);
    return -1;
  }

  void ParseState(const Json& j, const std::string& key, const AnimatorController& c, AnimatorController::Layer& layer) {
    if (!CheckKeys(j, key, {"name", "tag", "length", "speed", "speedParameter", "loop", "ik", "events", "rootMotion", "handlers"}))
      return;
    FieldReader r = Reader(j, key);
    AnimatorController::State s;
    s.name = ReadName(r, j, "name", key);
    r("tag", s.tag)("length", s.length)("speed", s.speed)("loop", s.loop)("ik", s.ik);
    if (s.name == AnimatorController::kAnyState) Fail(Join(key, "name"), "a state name other than \"Any State\"");
    // Written as a negation so that NaN, for which every comparison is false, is refused too. The
    // speed test below works the same way.
    if (!(s.length > 0)) Fail(Join(key, "length"), "a clip length in seconds above 0");
    if (!(s.speed >= 0)) Fail(Join(key, "speed"), "a speed of 0 or more");
    if (j.contains("speedParameter")) {
      std::string name;
      r("speedParameter", name);
      s.speedParameter = FindParameter(c, name);
      // The test for a negative index must come first, as it guards the array access after it.
      if (j["speedParameter"].is_string() &&
          (s.speedParameter < 0 || c.parameters_[static_cast<std::size_t>(s.speedParameter)].type != ParamType::Float))
        Fail(Join(key, "speedParameter"), "a Float parameter of this controller (" + Quoted(name) + " is not one)");
    }
    // Must follow the read of "length", since event times are checked against it and divided by
    // it.
    if (IsArray(j, "events", key)) ParseEvents(j["events"], Join(key, "events"), s);
    if (IsArray(j, "rootMotion", key)) ParseRootMotion(j["rootMotion"], Join(key, "rootMotion"), s);
    if (IsArray(j, "handlers", key)) ParseHandlers(j["handlers"], Join(key, "handlers"), s);
    // The nested arrays have been checked by this point, so a nameless state still gets its other
    // faults reported before it is dropped.
    if (s.name.empty()) return;
    s.nameHash = AnimatorStringToHash(s.name);
    // For state "Run" in layer "Base Layer" this hashes "Base Layer.Run", so equal state names in
    // differently named layers hash different texts.
    s.fullPathHash = AnimatorStringToHash(layer.name + "." + s.name);
    s.tagHash = AnimatorStringToHash(s.tag);
    // Names and ids are compared within this layer only; another layer may reuse them. On a clash
    // the earlier state stays and this one is not added.
    for (auto& other : layer.states) {
      if (other.name == s.name) return Fail(Join(key, "name"), "a state name used once in its layer (" + Quoted(s.name) + " repeats)");
      if (other.nameHash == s.nameHash)
        return Fail(Join(key, "name"), "a name whose id differs from " + Quoted(other.name) + "'s (rename one)");
    }
    layer.states.push_back(std::move(s));
  }

  void ParseEvents(const Json& list, const std::string& key, AnimatorController::State& s) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& e = list[i];
      std::string k = Index(key, i);
      if (!CheckKeys(e, k, {"time", "operation", "argument"})) continue;
      FieldReader r = Reader(e, k);
      AnimatorController::Event ev;
      r.Required("time", ev.time);
      ev.operation = ReadName(r, e, "operation", k);
      if (e.contains("time") && (ev.time < 0 || ev.time > s.length))
        Fail(Join(k, "time"), "a time in seconds from 0 to the state's length " + Number(s.length));
      // An integer outside the range of int is a fault and does not fall back to float: 3000000000
      // is above 2147483647, and the float branch accepts only values stored as floating point.
      // Unsigned values are tested apart because is_number_integer holds for them as well.
      if (auto a = e.find("argument"); a != e.end()) {
        if (a->is_boolean()) ev.argument = a->get<bool>();
        else if (a->is_number_integer() && !a->is_number_unsigned() && a->get<long long>() >= std::numeric_limits<int>::min())
          ev.argument = a->get<int>();
        else if (a->is_number_unsigned() && a->get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<int>::max()))
          ev.argument = a->get<int>();
        else if (a->is_number_float() && std::isfinite(a->get<double>()) &&
                 std::fabs(a->get<double>()) <= FieldReader::kMaxMagnitude)
          ev.argument = a->get<float>();
        else if (a->is_string()) ev.argument = a->get<std::string>();
        else Fail(Join(k, "argument"), "true, false, an integer, a number or a text");
      }
      // The guard matters because parsing goes on after a length of 0 or less has been reported.
      // With length 1.2 and time 0.6 the result is about 0.5.
      ev.normalizedTime = s.length > 0 ? static_cast<double>(ev.time) / s.length : 0;
      s.events.push_back(std::move(ev));
    }
    // The stable sort keeps events with equal times in their authored order.
    std::stable_sort(s.events.begin(), s.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
  }

  void ParseRootMotion(const Json& list, const std::string& key, AnimatorController::State& s) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& e = list[i];
      std::string k = Index(key, i);
      if (!CheckKeys(e, k, {"normalizedTime", "offset"})) continue;
      FieldReader r = Reader(e, k);
      AnimatorController::RootMotionKey rk;
      std::size_t before = errors_.size();
      r.Required("normalizedTime", rk.normalizedTime).Required("offset", rk.offset);
      // The range and order tests below would mean nothing on values that were not read.
      if (errors_.size() != before) continue;
      // Equal times are allowed and make a jump: keys at 0.5 with offsets A and B give A at
      // exactly 0.5 and move on from B after it. Keys are not sorted, so a decreasing time is a
      // fault.
      if (rk.normalizedTime < 0 || rk.normalizedTime > 1) Fail(Join(k, "normalizedTime"), "a normalized time from 0 to 1");
      else if (!s.rootMotion.empty() && rk.normalizedTime < s.rootMotion.back().normalizedTime)
        Fail(Join(k, "normalizedTime"), "a time not below the previous key's");
      else s.rootMotion.push_back(rk);
    }
  }

  void ParseHandlers(const Json& list, const std::string& key, AnimatorController::State& s) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& h = list[i];
      std::string k = Index(key, i);
      // CheckKeys is not used here, because the keys beside "type" belong to the handler type and
      // differ from one to another.
      auto type = h.is_object() ? h.find("type") : h.end();
      if (!h.is_object() || type == h.end() || !type->is_string()) {
        Fail(Join(k, "type"), "a state handler type name");
        continue;
      }
      std::string name = type->get<std::string>();
      // This instance serves only to check the fields and is destroyed at the end of the
      // iteration. The type must be registered before the controller is parsed, or the lookup
      // fails.
      auto instance = AnimatorStateHandlerRegistry::Instance().Create(name);
      if (!instance) {
        Fail(Join(k, "type"), "a registered state handler type (" + Quoted(name) + " is not one)");
        continue;
      }
      FieldReader r = Reader(h, k);
      instance->Reflect(r);  // checks the authored fields now; each Animator reads its own copy
      s.handlers.push_back({std::move(name), JsonNode(h).Copy()});
    }
  }

  void ParseTransition(const Json& j, const std::string& key, const AnimatorController& c, AnimatorController::Layer& layer) {
    if (!CheckKeys(j, key, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"}))
      return;
    FieldReader r = Reader(j, key);
    AnimatorController::Transition t;
    std::string from, to;
    r.Required("from", from).Required("to", to);
    r("hasExitTime", t.hasExitTime)("exitTime", t.exitTime)("duration", t.duration)("canTransitionToSelf", t.canTransitionToSelf);
    if (t.exitTime < 0) Fail(Join(key, "exitTime"), "a normalized exit time of 0 or more");
    if (t.duration < 0) Fail(Join(key, "duration"), "a cross-fade duration in seconds of 0 or more");
    // -2 stands for an unresolved source, which keeps it apart from the -1 of Any State. FindState
    // also returns -1 for a missing name, hence the conversion below.
    int source = -2;  // -1: Any State
    if (from == AnimatorController::kAnyState) source = -1;
    else if ((source = FindState(layer, from)) < 0) source = -2;
    if (source == -2 && j.contains("from") && j["from"].is_string())
      Fail(Join(key, "from"), "a state of this layer or \"Any State\" (" + Quoted(from) + " is not one)");
    t.destination = FindState(layer, to);
    if (t.destination < 0 && j.contains("to") && j["to"].is_string())
      Fail(Join(key, "to"), "a state of this layer (" + Quoted(to) + " is not one)");
    if (IsArray(j, "conditions", key)) {
      const Json& list = j["conditions"];
      for (std::size_t i = 0; i < list.size(); ++i) ParseCondition(list[i], Index(Join(key, "conditions"), i), c, t);
    }
    // The last part looks at the authored array: if conditions were written but all were rejected,
    // their own faults are enough and this one is left out.
    if (t.conditions.empty() && !t.hasExitTime && !(j.contains("conditions") && !j["conditions"].empty()))
      Fail(key, "conditions or hasExitTime (a transition with neither would fire at every update)");
    // Both indices must be valid from here on, since `source` is used directly as an array
    // position.
    if (source == -2 || t.destination < 0) return;
    if (source == -1) layer.anyStateTransitions.push_back(std::move(t));
    else layer.states[static_cast<std::size_t>(source)].transitions.push_back(std::move(t));
  }

  void ParseCondition(const Json& j, const std::string& key, const AnimatorController& c, AnimatorController::Transition& t) {
    if (!CheckKeys(j, key, {"parameter", "mode", "threshold"})) return;
    FieldReader r = Reader(j, key);
    std::string name, mode;
    r.Required("parameter", name)("mode", mode);
    AnimatorController::Condition cond;
    // Stored as an index, so evaluating a condition needs no name lookup.
    cond.parameter = FindParameter(c, name);
    if (cond.parameter < 0) {
      if (j.contains("parameter") && j["parameter"].is_string())
        Fail(Join(key, "parameter"), "a parameter of this controller (" + Quoted(name) + " is not one)");
      return;
    }
    ParamType type = c.parameters_[static_cast<std::size_t>(cond.parameter)].type;
    bool numeric = type == ParamType::Float || type == ParamType::Int;
    // Without "mode", Bool and Trigger keep the If that Condition starts with. Numeric parameters
    // have no default comparison, so they must name one.
    if (!j.contains("mode")) {
      if (numeric) return Fail(Join(key, "mode"), "Greater, Less, Equals or NotEqual for a " + std::string(TypeName(type)) + " parameter");
    } else if (j["mode"].is_string()) {
      bool known = false;
      for (auto& m : kModes)
        if (m.name == mode) {
          cond.mode = m.mode;
          known = true;
        }
      if (!known) return Fail(Join(key, "mode"), "If, IfNot, Greater, Less, Equals or NotEqual (" + Quoted(mode) + " is not one)");
      if (!ModeFits(cond.mode, type))
        return Fail(Join(key, "mode"), "a mode that fits a " + std::string(TypeName(type)) + " parameter (" + Quoted(mode) +
                                           " does not; " +
                                           (numeric ? "Greater, Less, Equals or NotEqual" : type == ParamType::Bool ? "If or IfNot" : "If") +
                                           ")");
    } else {
      return;  // the reader reported the wrong kind
    }
    if (numeric) {
      std::size_t before = errors_.size();
      // Int parameters read the threshold through an int, so it is checked as the parameter's own
      // kind. The double it is stored in holds every 32-bit int exactly.
      if (type == ParamType::Int) {
        int threshold = 0;
        r.Required("threshold", threshold);
        cond.threshold = threshold;
      } else {
        r.Required("threshold", cond.threshold);
      }
      if (errors_.size() != before) return;
    } else if (j.contains("threshold")) {
      return Fail(Join(key, "threshold"), "no threshold for a " + std::string(TypeName(type)) + " parameter");
    }
    t.conditions.push_back(cond);
  }

  std::string asset_;
  std::vector<ContentError>& errors_;
  ContentLibrary* library_;
};

// Builds a parser for this one call; the library pointer may be null and is kept in the controller
// as given.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const Json& json, std::string assetName,
                                                                      std::vector<ContentError>& errors,
                                                                      ContentLibrary* library) {
  return AnimatorControllerParser(std::move(assetName), errors, library).Parse(json);
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const ContentLibrary& library,
                                                                  std::string_view controllerName,
                                                                  std::vector<ContentError>& errors) {
  // "Player" becomes the asset "animators/Player", which is also the controller's name() and the
  // asset named in its faults.
  std::string asset = std::string(kAssetFolder) + std::string(controllerName);
  const Json* json = library.Asset(asset);
  if (!json) {
    errors.push_back({asset, "", "an animator controller asset (content/" + asset + ".json)"});
    return nullptr;
  }
  // Controllers are immutable, so every animator of one controller shares a single reading.
  return library.Derived<AnimatorController>(
      asset, [&] { return FromJson(*json, asset, errors, const_cast<ContentLibrary*>(&library)); });
}

std::vector<ContentError> AnimatorController::ValidateAll(const ContentLibrary& library) {
  namespace fs = std::filesystem;
  std::vector<ContentError> errors;
  fs::path folder = library.root() / kAssetFolder;
  std::error_code ec;
  // A missing animators folder is not a fault: the result is simply empty.
  if (library.root().empty() || !fs::is_directory(folder, ec)) return errors;
  std::vector<std::string> names;
  // The error_code overloads end the walk on a directory error instead of throwing; names gathered
  // up to then are still checked.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json")
      names.push_back(fs::relative(it->path(), folder).replace_extension().generic_string());
  // Directory order is unspecified, so sorting keeps the order of the reported faults the same
  // between runs.
  std::sort(names.begin(), names.end());
  for (auto& n : names) Load(library, n, errors);
  return errors;
}

// A linear search by hashed id. Parsing refuses parameters with equal ids, so at most one can
// match.
int AnimatorController::FindParameter(int id) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].id == id) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(int layer, std::string_view stateName) const {
  // The layer comes from the caller unchecked, so out-of-range values get the same -1 as an
  // unknown name.
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
  auto& states = layers_[static_cast<std::size_t>(layer)].states;
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

Vector3 AnimatorController::State::RootOffsetAt(double normalizedTime) const {
  if (rootMotion.empty()) return {};
  float t = static_cast<float>(std::clamp(normalizedTime, 0.0, 1.0));
  // Besides holding the first offset before the first key, this return guarantees that t lies
  // above the first key's time when the loop starts.
  if (t <= rootMotion.front().normalizedTime) return rootMotion.front().offset;
  for (std::size_t i = 1; i < rootMotion.size(); ++i) {
    const RootMotionKey& b = rootMotion[i];
    // The first key at or after t closes the segment. With offsets 0 at time 0 and 1.5 at time 1,
    // t = 0.25 gives 0.375.
    if (t <= b.normalizedTime) {
      const RootMotionKey& a = rootMotion[i - 1];  // a.normalizedTime < t here, so the span is not empty
      return Vector3::LerpUnclamped(a.offset, b.offset, (t - a.normalizedTime) / (b.normalizedTime - a.normalizedTime));
    }
  }
  return rootMotion.back().offset;
}

Vector3 AnimatorController::State::RootMotionDelta(double from, double to) const {
  if (rootMotion.empty() || !(to > from)) return {};
  // Sampling clamps to 0..1, so a clip that does not loop adds no movement past its end: going
  // from 0.9 to 1.3 yields only the part from 0.9 to 1.
  if (!loop) return RootOffsetAt(to) - RootOffsetAt(from);
  // Whole cycles in between count once each; only the fractional ends are sampled.
  double fromLoop = std::floor(from), toLoop = std::floor(to);
  Vector3 cycle = RootOffsetAt(1) - RootOffsetAt(0);
  // Going from 0.75 to 2.25 over a track rising evenly from 0 to 1.5 gives 2 cycles (3) plus the
  // offset at 0.25 (0.375) minus the offset at 0.75 (1.125), which is 2.25. An end exactly on a
  // whole number samples the start of the next cycle, and the cycle count makes up the difference.
  return cycle * static_cast<float>(toLoop - fromLoop) + RootOffsetAt(to - toLoop) - RootOffsetAt(from - fromLoop);
}

}  // namespace Platform
