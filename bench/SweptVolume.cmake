# Swept volumes and the depth sort: SweepBox through the object database against 2,000 world
# polygons versus feeding every polygon to the extruded list, and the depth sort of 300
# viewer-facing polygons versus a plain painter's sort by mean depth.
zev_bench(bench_SweptVolume SweptVolumeBench.cpp LIBS Scene)
