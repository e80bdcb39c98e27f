# Generates hostile scripts (long operator chains, deep nesting, long lines, many functions, a deep
# group tree) into OUT_DIR and runs each through zevscript (RUNNER): each must end with its exit
# status (0, or 1 for a script refused with a syntax error), never by a signal.
set(chain_terms 100000)
set(nesting 100000)

function(hostile name status text)
  file(WRITE ${OUT_DIR}/${name}.spt "${text}")
  execute_process(COMMAND ${RUNNER} ${name}.spt WORKING_DIRECTORY ${OUT_DIR}
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
  if(NOT result STREQUAL status)
    string(SUBSTRING "${output}" 0 2000 shown)
    message(SEND_ERROR "${name}: exit status ${result}, expected ${status}\n${shown}")
  endif()
endfunction()

foreach(op IN ITEMS plus:+ concat:@ and:&& or:|| space:SPC compare:$=)
  string(REPLACE ":" ";" pair ${op})
  list(GET pair 0 name)
  list(GET pair 1 symbol)
  string(REPEAT " ${symbol} 1" ${chain_terms} terms)
  hostile(chain_${name} 1 "$x = 1${terms};\n")
endforeach()
string(REPEAT " @ 1" 1990 terms)
hostile(chain_below_limit 0 "$x = 1${terms};\necho($x);\n")
string(REPEAT ".a" ${chain_terms} fields)
hostile(field_chain 1 "$x = %o${fields};\n")
string(REPEAT " or 1" ${chain_terms} values)
hostile(case_values 1 "switch ($x) { case 1${values}: echo(1); }\n")

string(REPEAT "(" ${nesting} open)
string(REPEAT ")" ${nesting} close)
hostile(nested_parentheses 1 "$x = ${open}1${close};\n")
string(REPEAT "if (1) {" ${nesting} open)
string(REPEAT "}" ${nesting} close)
hostile(nested_blocks 1 "${open}${close}\n")
string(REPEAT " else if ($x == 1) $y = 1;" ${nesting} chain)
hostile(else_if_chain 1 "if ($x == 0) $y = 0;${chain}\n")
string(REPEAT "new ScriptObject() { " ${nesting} open)
string(REPEAT "};" ${nesting} close)
hostile(nested_objects 1 "${open}${close}\n")

string(REPEAT "$x = $x @ \"abc\"; " 60000 line)
hostile(long_line 0 "${line}\n")
set(functions "")
foreach(i RANGE 1 5000)
  string(APPEND functions "function f${i}(%a) { return %a + ${i}; }\n")
endforeach()
hostile(many_functions 0 "${functions}echo(f5000(1));\n")

# A group tree 200000 levels deep, deleted from its top.
hostile(deep_groups 0 "function deepGroups(%levels)\n{\n  %top = new CGroupBase();\n  %g = %top;\n  for (%i = 0; %i < %levels; %i++)\n  {\n    %c = new CGroupBase();\n    %g.add(%c);\n    %g = %c;\n  }\n  %top.delete();\n  return isObject(%c);\n}\necho(deepGroups(200000));\n")
