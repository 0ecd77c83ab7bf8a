// SPDX-License-Identifier: MIT
// Just enough JSON to check quillview's summary.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

// Objects, arrays, strings, numbers.
struct Json {
    enum Kind { Null, Number, String, Array, Object } kind = Null;
    double number = 0.0;
    std::string string;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;

    const Json& operator[](const std::string& key) const
    {
        for (const auto& m : members)
            if (m.first == key) return m.second;
        static const Json none;
        return none;
    }
    // A member's number; none when the member is missing.
    double Count(const std::string& key, double none = 0.0) const
    {
        for (const auto& m : members)
            if (m.first == key) return m.second.number;
        return none;
    }
    std::vector<std::string> Keys() const
    {
        std::vector<std::string> k;
        for (const auto& m : members) k.push_back(m.first);
        return k;
    }
};

class JsonParser {
public:
    explicit JsonParser(const std::string& s) : s_(s) {}

    bool Parse(Json* out)
    {
        if (!Value(out)) return false;
        Space();
        return i_ == s_.size();
    }

private:
    void Space()
    {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n')) ++i_;
    }
    bool Eat(char c)
    {
        Space();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool Str(std::string* out)
    {
        if (!Eat('"')) return false;
        while (i_ < s_.size() && s_[i_] != '"') {
            if (s_[i_] == '\\') ++i_;
            out->push_back(s_[i_++]);
        }
        return Eat('"');
    }
    bool Value(Json* v)
    {
        Space();
        if (i_ >= s_.size()) return false;
        const char c = s_[i_];
        if (c == '{') {
            v->kind = Json::Object;
            ++i_;
            if (Eat('}')) return true;
            do {
                std::pair<std::string, Json> m;
                if (!Str(&m.first) || !Eat(':') || !Value(&m.second)) return false;
                v->members.push_back(m);
            } while (Eat(','));
            return Eat('}');
        }
        if (c == '[') {
            v->kind = Json::Array;
            ++i_;
            if (Eat(']')) return true;
            do {
                v->items.emplace_back();
                if (!Value(&v->items.back())) return false;
            } while (Eat(','));
            return Eat(']');
        }
        if (c == '"') {
            v->kind = Json::String;
            return Str(&v->string);
        }
        char* end = nullptr;
        v->number = std::strtod(s_.c_str() + i_, &end);
        if (end == s_.c_str() + i_) return false;
        v->kind = Json::Number;
        i_ = static_cast<std::size_t>(end - s_.c_str());
        return true;
    }

    const std::string& s_;
    std::size_t i_ = 0;
};

}  // namespace qvtest
