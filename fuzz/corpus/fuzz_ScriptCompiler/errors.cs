function broken( {
%a = "unterminated
$b = \x;
