<!DOCTYPE html>
<html>
<head><meta charset="utf-8"><title>Varlo Search</title></head>
<body>
<h1>Varlo Search</h1>
<form action="{{SITE}}/modules.php" method="get">
<input type="hidden" name="name" value="Search">
<input type="text" name="query" size="40">
<input type="submit" value="Search">
</form>
</body>
</html>
