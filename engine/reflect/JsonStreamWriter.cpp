// Writes reflected fields as JSON text straight into the output, with no tree in between. The text
// is the one the JSON library would dump from the order-keeping tree of the same fields (ToJson):
// the same separators and indentation, its number forms and its escapes. Plain strings are copied
// as they are; any string that needs an escape, or holds a byte beyond ASCII, is escaped by the
// library itself, so the rare cases cannot drift from it.
#include "engine/core/Log.h"
#include "engine/reflect/CustomLeaf.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/detail/JsonPath.h"

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <charconv>
#include <cmath>

namespace engine::detail {
namespace {

using ojson = nlohmann::ordered_json;

// True when every byte goes into a JSON string as it is.
bool IsPlainText(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') return false;
    }
    return true;
}

void AppendString(std::string& out, std::string_view text) {
    if (IsPlainText(text)) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    out += ojson(std::string(text)).dump(-1, ' ', false, ojson::error_handler_t::replace);
}

void AppendDouble(std::string& out, double value) {
    // The library's own shortest form ("1.0", "1e+20", "-0.0"), so numbers read the same as before.
    std::array<char, 64> buf;
    char* end = nlohmann::detail::to_chars(buf.data(), buf.data() + buf.size(), value);
    out.append(buf.data(), end);
}

template <class Int>
void AppendInt(std::string& out, Int value) {
    std::array<char, 24> buf;
    char* end = std::to_chars(buf.data(), buf.data() + buf.size(), value).ptr;
    out.append(buf.data(), end);
}

class JsonStreamWriter final : public FieldVisitor {
public:
    JsonStreamWriter(std::string& out, const WriteOptions& options)
        : _out(out), _options(options), _pretty(options.Indent >= 0) {}

    void Bool(const FieldKey& key, bool& value) override {
        Begin(key);
        _out += value ? "true" : "false";
    }
    void Int32(const FieldKey& key, std::int32_t& value) override { WriteInt(key, value); }
    void Int64(const FieldKey& key, std::int64_t& value) override { WriteInt(key, value); }
    void UInt32(const FieldKey& key, std::uint32_t& value) override { WriteInt(key, value); }
    void UInt64(const FieldKey& key, std::uint64_t& value) override { WriteInt(key, value); }
    void Float(const FieldKey& key, float& value) override {
        Begin(key);
        WriteFloat(key, value);
    }
    void Double(const FieldKey& key, double& value) override {
        Begin(key);
        if (std::isfinite(value))
            AppendDouble(_out, value);
        else
            NotFinite(key);
    }
    void String(const FieldKey& key, std::string& value) override {
        Begin(key);
        AppendString(_out, value);
    }

    void Enum(const FieldKey& key, void* value, const EnumInfo& info) override {
        std::int64_t number = info.Get(value);
        bool byName = HasOption(key.Options, FieldOptions::EnumAsName) ||
                      (info.WriteNames && !HasOption(key.Options, FieldOptions::EnumAsNumber));
        const char* name = byName ? info.NameOf(number) : nullptr;
        Begin(key);
        if (name)
            AppendString(_out, name);
        else
            AppendInt(_out, number);
    }

    void Vec2(const FieldKey& key, glm::vec2& v) override { WriteFloats<2>(key, {v.x, v.y}, "xy"); }
    void Vec3(const FieldKey& key, glm::vec3& v) override { WriteFloats<3>(key, {v.x, v.y, v.z}, "xyz"); }
    void Vec4(const FieldKey& key, glm::vec4& v) override {
        WriteFloats<4>(key, {v.x, v.y, v.z, v.w}, "xyzw");
    }
    void Quat(const FieldKey& key, glm::quat& q) override {
        WriteFloats<4>(key, {q.x, q.y, q.z, q.w}, "xyzw");
    }
    void ColorValue(const FieldKey& key, Color& c) override {
        WriteFloats<4>(key, {c.r, c.g, c.b, c.a}, "rgba");
    }

    void Custom(const FieldKey& key, void* value, const CustomLeafOps& ops) override {
        const CustomLeafCodec* codec = FindCustomLeafCodec(*ops.Type);
        if (!codec && !_options.UnwritableAsNull)
            throw std::logic_error(std::string("no JSON codec for custom leaf ") + ops.Type->name());
        Begin(key);
        if (!codec) {
            _out += "null";
            return;
        }
        // Codecs build a small value of the library's; it goes into the text at this depth.
        ojson leaf;
        codec->Write(value, leaf, _options);
        WriteNested(leaf);
    }

    void Record(const FieldKey& key, void* object, const RecordOps& ops) override {
        Begin(key);
        Open('{', key);
        if (key.KeyKind == FieldKey::Kind::Root && _options.WriteType) {
            if (const TypeInfo* type = TypeRegistry::Instance().FindByType(*ops.Type)) {
                Begin(FieldKey::Field("$type", FieldOptions::None));
                AppendString(_out, type->Name());
            }
        }
        ops.Visit(object, *this);
        Close('}');
    }

    void Sequence(const FieldKey& key, void* seq, const SequenceOps& ops) override {
        Begin(key);
        Open('[', key);
        const std::size_t n = ops.Size(seq);
        for (std::size_t i = 0; i < n; ++i) ops.VisitElement(seq, i, *this, key.Options);
        Close(']');
    }

    void Map(const FieldKey& key, void* map, const MapOps& ops) override {
        Begin(key);
        Open('{', key);
        ops.ForEach(map, *this, key.Options);
        Close('}');
    }

    void Optional(const FieldKey& key, void* opt, const OptionalOps& ops) override {
        if (ops.Has(opt)) {
            ops.VisitValue(opt, *this, key);
            return;
        }
        Begin(key);
        _out += "null";
    }

    void Pointer(const FieldKey& key, void* ptr, const PointerOps& ops) override {
        void* object = ops.Get(ptr);
        const TypeInfo* type = nullptr;
        if (object) {
            const std::type_info& dynamic = *ops.DynamicType(ptr);
            type = TypeRegistry::Instance().FindByType(dynamic);
            if (!type && !_options.UnwritableAsNull)
                throw std::logic_error(std::string("cannot write a pointee of unregistered type ") +
                                       dynamic.name());
        }
        Begin(key);
        if (!type) {
            _out += "null";
            return;
        }
        Open('{', key);
        Begin(FieldKey::Field("$type", FieldOptions::None));
        AppendString(_out, type->Name());
        type->VisitFields(object, *this);
        Close('}');
    }

private:
    struct Level {
        bool Empty;
    };

    // Starts a value: the separator from its previous sibling, the line break and indentation of
    // a pretty text, and the member name inside an object.
    void Begin(const FieldKey& key) {
        if (key.KeyKind == FieldKey::Kind::Root || _levels.empty()) return;
        Level& level = _levels.back();
        if (!level.Empty) _out += ',';
        level.Empty = false;
        if (_pretty) {
            _out += '\n';
            Indent(_levels.size());
        }
        if (key.KeyKind == FieldKey::Kind::Index) return;
        AppendString(_out, key.Name);
        _out += _pretty ? ": " : ":";
    }

    void Open(char bracket, const FieldKey& key) {
        _out += bracket;
        _levels.push_back({true});
        _keys.push_back(key);
    }

    void Close(char bracket) {
        const bool empty = _levels.back().Empty;
        _levels.pop_back();
        _keys.pop_back();
        if (_pretty && !empty) {
            _out += '\n';
            Indent(_levels.size());
        }
        _out += bracket;
    }

    void Indent(std::size_t depth) { _out.append(depth * static_cast<std::size_t>(_options.Indent), ' '); }

    // A value built by the library, indented to the depth it is written at. Line breaks only
    // ever come from the layout: inside strings they are escaped.
    void WriteNested(const ojson& value) {
        const std::string text = value.dump(_options.Indent, ' ', false, ojson::error_handler_t::replace);
        if (!_pretty || _levels.empty()) {
            _out += text;
            return;
        }
        for (char c : text) {
            _out += c;
            if (c == '\n') Indent(_levels.size());
        }
    }

    template <class Int>
    void WriteInt(const FieldKey& key, Int value) {
        Begin(key);
        AppendInt(_out, value);
    }

    void NotFinite(const FieldKey& key) {
        _out += "null";
        Log::Warning(
            FieldMessage("JSON writer", FieldPath(_keys, key), "is not a finite number; written as null"));
    }

    void WriteFloat(const FieldKey& key, float value) {
        if (std::isfinite(value))
            AppendDouble(_out, ShortestFloat(value));
        else
            NotFinite(key);
    }

    template <std::size_t N>
    void WriteFloats(const FieldKey& key, std::array<float, N> values, const char* names) {
        Begin(key);
        Open('{', key);
        for (std::size_t i = 0; i < N; ++i) {
            const FieldKey part = FieldKey::Field(std::string_view(names + i, 1), key.Options);
            Begin(part);
            WriteFloat(part, values[i]);
        }
        Close('}');
    }

    std::string& _out;
    const WriteOptions& _options;
    const bool _pretty;
    std::vector<Level> _levels;
    std::vector<FieldKey> _keys;
};

}  // namespace

void WriteJsonText(RootVisit visit, const void* value, const WriteOptions& options, std::string& out) {
    out.clear();
    JsonStreamWriter writer(out, options);
    visit(const_cast<void*>(value), writer);  // writers only read what they visit
}

std::string WriteJsonText(RootVisit visit, const void* value, const WriteOptions& options) {
    std::string out;
    WriteJsonText(visit, value, options, out);
    return out;
}

}  // namespace engine::detail
