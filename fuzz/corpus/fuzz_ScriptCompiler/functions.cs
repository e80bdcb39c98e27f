// Functions, packages and loops.
function add(%a, %b) { return %a + %b; }
function Foo::onAdd(%this) { Parent::onAdd(%this); %this.count++; }
package Extra { function add(%a, %b) { return %a - %b; } };
for (%i = 0; %i < 10; %i++) { if (%i % 2) continue; $sum += %i; }
while ($x) { $x--; if ($x == 3) break; }
