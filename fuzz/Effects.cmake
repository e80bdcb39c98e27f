# The effects' readers: the decal datablock's packed form, the particle repository.
zev_fuzz(fuzz_DecalData DecalDataFuzz.cpp LIBS Effects)
# The particle repository file and the emitter node placements of the client object list.
zev_fuzz(fuzz_ParticleRepository ParticleRepositoryFuzz.cpp LIBS Effects)
# The explosion, debris and splash datablocks' packed forms.
zev_fuzz(fuzz_EffectDataBlocks EffectDataBlockFuzz.cpp LIBS Effects)
# The precipitation table file and the precipitation ghost update.
zev_fuzz(fuzz_Precipitation PrecipitationFuzz.cpp LIBS Effects)
# The lightning storm's ghost update and the strike it makes.
zev_fuzz(fuzz_Lightning LightningFuzz.cpp LIBS Effects)
# The vehicle datablock's packed form, the vehicle ghost update and control state, and the vehicle
# blocker's ghost update.
zev_fuzz(fuzz_Vehicle VehicleFuzz.cpp LIBS Effects)
