# Fails unless the module's dynamic symbol table defines QuillformOrdinal and
# none of the twenty numbered functions' names.
execute_process(COMMAND ${NM} -D --defined-only ${MODULE}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm -D failed on ${MODULE}")
endif()
if(NOT symbols MATCHES "[ \t]QuillformOrdinal\n")
  message(FATAL_ERROR "QuillformOrdinal is not exported")
endif()
foreach(name ScreenToWorld WorldToScreen GetPixelSize GetAxisScreenDirs PtDistance Normalize
             VectorAngle ZeroVectorAngle TransformPoint ArcToPoints UnitDirection PtDistance2D
             LineHitTriangle TriangleArea UnitCross VectorSub VectorCross Normalize3 SplitMatrix
             InvTransformPoint)
  if(symbols MATCHES "[ \t]${name}\n")
    message(FATAL_ERROR "${name} is in the dynamic symbol table")
  endif()
endforeach()
