#include "UI/HUD/ItemAttributeNames.h"

namespace
{
const char* const kNames[ItemAttributeNames::kCodeCount] = {
    "MaxHP",                        // 0
    "MaxES",                        // 1
    "",                             // 2
    "MaxMP",                        // 3
    "",                             // 4
    "",                             // 5
    "HP Rec. Speed",                // 6
    "",                             // 7
    "",                             // 8
    "ES Rec. Speed",                // 9
    "",                             // 10
    "",                             // 11
    "MP Rec. Speed",                // 12
    "",                             // 13
    "Laser Res.",                   // 14
    "EM Res.",                      // 15
    "Bullet Res.",                  // 16
    "",                             // 17
    "Hit Rating",                   // 18
    "",                             // 19
    "Move Speed",                   // 20
    "Attack Speed",                 // 21
    "",                             // 22
    "Defence Rating",               // 23
    "",                             // 24
    "Valid Distance",               // 25
    "Power-providing Point",        // 26
    "Power-consumed Point",         // 27
    "",                             // 28
    "Min Damage",                   // 29
    "",                             // 30
    "Max Damage",                   // 31
    "Weapon Heat-res. Upper Limit", // 32
    "Mono Ammo Heat",               // 33
    "Hatred Value",                 // 34
    "Ore-collect Level",            // 35
    "Dam. Absorb Rate",             // 36
    "Dam. Absorb Prop.",            // 37
    "Dam. Transfer Rate",           // 38
    "Dam. Transfer Prop.",          // 39
    "C.S. Rate",                    // 40
    "C.S. Point",                   // 41
    "Pierce Rate",                  // 42
    "Pierce Dam. Value",            // 43
    "Appendant Skill 1",            // 44
    "Appendant Skill 2",            // 45
    "Appendant State",              // 46
    "Ammo Slots",                   // 47
    "DPS",                          // 48
    "DPS",                          // 49
    "Hit Rating",                   // 50
    "Defence Rating",               // 51
    "C.S. Rating",                  // 52
    "Piercing Rating",              // 53
    "Piercing Dam.",                // 54
    "MaxHP",                        // 55
    "HP Rec.",                      // 56
    "MaxES",                        // 57
    "ES Rec.",                      // 58
    "MaxMP",                        // 59
    "MP Rec.",                      // 60
    "Bullet Res.",                  // 61
    "Laser Res.",                   // 62
    "EM. Res.",                     // 63
    "Abs. Dam. Rate",               // 64
    "Abs. Dam.",                    // 65
};
} // namespace

const char* ItemAttributeNames::Get(RHXi32 code)
{
    return code >= 0 && code < kCodeCount ? kNames[code] : "";
}
