// The scenario of the stand-in account and chat server, read through the INI reader.
#include "PeerScenario.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "Common/IniFile.h"

namespace
{
std::string Trimmed(std::string text)
{
    TrimChars(text, kIniBlanks, TrimMode::Both);
    return text;
}

bool ParseNumber(const std::string& text, RHXu32 maximum, RHXu32& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    if (*end != '\0' || value > maximum || text[0] == '-')
        return false;
    out = static_cast<RHXu32>(value);
    return true;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}
} // namespace

bool ParsePeerEquipment(const std::string& text, std::vector<PeerWornItem>& out)
{
    std::istringstream in(text);
    PeerWornItem worn;
    while (in >> worn.position)
    {
        if (!(in >> worn.itemId) || worn.position >= kPeerEquipmentPositions || worn.itemId == 0)
            return false;
        out.push_back(worn);
    }
    return in.eof();
}

bool PeerSameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool PeerScenario::Load(const std::string& fileName, std::string& error)
{
    CIniFile ini;
    if (!ini.Load(fileName))
    {
        error = "cannot read the scenario " + fileName;
        return false;
    }
    std::string bad;
    auto value = [&](const std::string& section, const char* key) { return Trimmed(ini.GetValue(section, key)); };
    auto number = [&](const std::string& section, const char* key, RHXu32 maximum, RHXu32 fallback) {
        const std::string text = value(section, key);
        RHXu32 result = fallback;
        if (!text.empty() && !ParseNumber(text, maximum, result) && bad.empty())
            bad = "[" + section + "] " + key + " is not a number up to " + std::to_string(maximum);
        return result;
    };
    if (!value("Server", "Name").empty())
        serverName = value("Server", "Name");
    if (!value("Server", "Tag").empty())
        serverTag = value("Server", "Tag");
    serverLoad = static_cast<RHXu16>(number("Server", "Load", 0xFFFF, 0));
    mapPort = static_cast<RHXu16>(number("Server", "MapPort", 0xFFFF, 0));
    queueLength = number("Server", "QueueLength", 1000, 0);
    startMapId = value("Server", "StartMapId");
    startMapName = value("Server", "StartMapName");
    if (!value("Chat", "Banner").empty())
        banner = value("Chat", "Banner");
    if (banner.size() != kPeerBannerLength && bad.empty())
        bad = "[Chat] Banner must have exactly 22 characters";
    if (!value("Chat", "Welcome").empty())
        welcome = value("Chat", "Welcome");
    echoName = value("Chat", "EchoName");

    std::vector<std::string> sections;
    ini.GetSectionNames(sections);
    for (const std::string& section : sections)
    {
        if (StartsWith(section, "Account "))
        {
            PeerAccount account;
            account.name = Trimmed(section.substr(8));
            account.password = value(section, "Password");
            account.deletePassword = value(section, "DeletePassword");
            account.loginValues[0] = number(section, "LoginValue1", 0xFFFFFFFFu, 1);
            account.loginValues[1] = number(section, "LoginValue2", 0xFFFFFFFFu, 2);
            account.loginStatus = static_cast<RHXu8>(number(section, "Status", 80, 2));
            if ((account.name.empty() || account.name.size() > 19) && bad.empty())
                bad = "[" + section + "] needs an account name of 1 to 19 characters";
            accounts.push_back(account);
        }
        else if (StartsWith(section, "Character "))
        {
            PeerCharacter character;
            RHXu32 id = 0;
            if (!ParseNumber(Trimmed(section.substr(10)), 0xFFFFFFFFu, id) || id == 0)
            {
                if (bad.empty())
                    bad = "[" + section + "] needs a character id above 0";
                continue;
            }
            character.id = id;
            character.account = value(section, "Account");
            character.name = value(section, "Name");
            character.mapIdText = value(section, "MapId");
            character.mapName = value(section, "MapName");
            character.level = static_cast<RHXu16>(number(section, "Level", 0xFFFF, 1));
            character.stored = number(section, "Stored", 1, 0) == 1;
            character.nameFixFlag = number(section, "NameFix", 0xFFFFFFFFu, 0);
            if (!ParsePeerEquipment(value(section, "Equipment"), character.equipment) && bad.empty())
                bad = "[" + section + "] Equipment needs pairs of a position 0-25 and an item id";
            if ((character.name.empty() || character.name.size() > 19 || character.mapIdText.size() > 19 ||
                 character.mapName.size() > 19) &&
                bad.empty())
                bad = "[" + section + "] needs a name of 1 to 19 characters and map texts of up to 19";
            characters.push_back(character);
        }
    }
    for (const PeerCharacter& character : characters)
    {
        if (!FindAccount(character.account) && bad.empty())
            bad = "character " + std::to_string(character.id) + " names an unknown account";
        if (FindCharacter(character.id) != &character && bad.empty())
            bad = "character " + std::to_string(character.id) + " is given twice";
    }
    for (const PeerAccount& account : accounts)
        if (CharacterCount(account.name) > kPeerMaxCharactersPerAccount && bad.empty())
            bad = "account " + account.name + " has more than 127 characters";
    if (startMapId.empty() && !characters.empty())
    {
        startMapId = characters.front().mapIdText;
        startMapName = characters.front().mapName;
    }
    if (!bad.empty())
    {
        error = fileName + ": " + bad;
        return false;
    }
    return true;
}

PeerAccount* PeerScenario::FindAccount(const std::string& name)
{
    for (PeerAccount& account : accounts)
        if (PeerSameName(account.name, name))
            return &account;
    return nullptr;
}

PeerCharacter* PeerScenario::FindCharacter(RHXu32 id)
{
    for (PeerCharacter& character : characters)
        if (character.id == id)
            return &character;
    return nullptr;
}

std::size_t PeerScenario::CharacterCount(const std::string& account) const
{
    std::size_t count = 0;
    for (const PeerCharacter& character : characters)
        count += PeerSameName(character.account, account);
    return count;
}

PeerCharacter* PeerScenario::FindCharacterByName(const std::string& name)
{
    for (PeerCharacter& character : characters)
        if (PeerSameName(character.name, name))
            return &character;
    return nullptr;
}
