switch (%x) { case 1 or 2: a(); case 3: b(); default: c(); }
switch$ (%s) { case "a": x(); case "b" or "c": y(); }
%r = %a ? %b : %c ? 1 : 2;
%t = %s $= "x" && !%f || ~%g;
%u = "\c1colour\x41\t" SPC 0x1F TAB -%o.f;
