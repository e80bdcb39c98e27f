// The particle repository: the table read once at start-up from "Data/ParticleRepository.dat"
// that joins a name to an emitter datablock and an emitter-node datablock.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Graphics/Effects/ParticleEmitter.h"
#include "Graphics/Effects/ParticleEmitterNode.h"

class CStream;

// Neither datablock is registered with the object system; the record owns both, and the emitter
// datablock owns its particle datablocks.
struct ParticleRepositoryRecord
{
    static constexpr RHXu32 kNameBytes = 32;
    // The bytes after the node part that nothing reads.
    static constexpr RHXu32 kUnusedBytes = 256;

    char name[kNameBytes] = {};
    ParticleEmitterData emitterData;
    ParticleEmitterNodeData nodeData;
};

// Main thread only: filled in the load step, searched by ghost updates and registrations.
class ParticleRepository
{
  public:
    // Opens the path through the resource manager: false (nothing printed, the table unchanged)
    // when it cannot; else the records are read and the result is true.
    static bool Load(const char* path);
    // Reads a whole file from the stream into the table. A count beyond the data keeps the whole
    // records read; a name already present keeps its first record. Names are compared with their
    // case. Returns the number of records read whole.
    static RHXu32 Read(CStream& stream);
    static ParticleRepositoryRecord* Find(const char* name);
    // Destroys every record (node datablock, then emitter datablock with its particles).
    static void Clear();
    static RHXu32 Count();

  private:
    static std::map<std::string, std::unique_ptr<ParticleRepositoryRecord>>& Table();
};
