#pragma once
// The one error a broken content file raises. The message always starts with the file (relative
// to data/) and the field path, e.g.
//   levels/career_07.json: groups[1].m_SpawnInterval: must be > 0, got -3
#include <stdexcept>
#include <string>

namespace content {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string field, const std::string& what)
        : std::runtime_error(Compose(file, field, what)), m_file(std::move(file)), m_field(std::move(field)) {}

    // Relative to the data folder, with forward slashes ("levels/career_07.json").
    const std::string& File() const { return m_file; }
    // Dotted path with array indices ("groups[1].m_SpawnInterval"); empty for the file as a whole.
    const std::string& Field() const { return m_field; }

private:
    static std::string Compose(const std::string& file, const std::string& field, const std::string& what) {
        return field.empty() ? file + ": " + what : file + ": " + field + ": " + what;
    }
    std::string m_file;
    std::string m_field;
};

}  // namespace content
